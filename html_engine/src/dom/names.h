// Tag and attribute names, kept once per process: elements point at them instead of holding copies.
#pragma once

#include <string>

namespace html_engine {

// The process's one copy of the name (lower case as given); it lives until the process ends.
const std::string& InternedName(const std::string& name);

}  // namespace html_engine
