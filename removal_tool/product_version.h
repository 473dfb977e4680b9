#pragma once

#include <string>

namespace RemovalTool {

// The "VersionString" property of an installed product (msi.dll ordinal 70), or the empty string.
std::wstring QueryProductVersionString(const std::wstring& productCode);

// The installed version of a product code as "major.minor.build.revision"; 0.0.0.0 when none can be had.
std::wstring GetProductVersion(const std::wstring& productCode);

}  // namespace RemovalTool
