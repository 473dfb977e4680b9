#include "html_engine/src/dom/names.h"

#include <mutex>
#include <unordered_set>

namespace html_engine {

const std::string& InternedName(const std::string& name)
{
    static std::mutex lock;
    static auto* names = new std::unordered_set<std::string>;  // never destroyed: elements live to the end
    std::lock_guard<std::mutex> guard(lock);
    return *names->insert(name).first;
}

}  // namespace html_engine
