/*
 * Reads an installed product's version text through the Windows Installer library and turns it
 * into a four-part version string.
 */
#include "removal_tool/product_version.h"

#include <vector>

#include "removal_tool/msi_library.h"
#include "removal_tool/version.h"

namespace RemovalTool {

std::wstring QueryProductVersionString(const std::wstring& productCode)
{
    if (productCode.empty())
        return std::wstring();

    const MsiLibrary msi;
    const MsiProductInfoFunction productInfo = msi.Get<MsiProductInfoFunction>(kMsiProductInfoOrdinal);
    if (!productInfo)
        return std::wstring();

    // A null buffer with length 0 asks only for the needed length.
    DWORD length = 0;
    if (productInfo(productCode.c_str(), L"VersionString", nullptr, &length) != ERROR_SUCCESS)
        return std::wstring();

    // One more character for the terminator; buffer.back() then forces it even when the second
    // call fills every slot.
    length += 1;
    std::vector<wchar_t> buffer(length, L'\0');
    if (productInfo(productCode.c_str(), L"VersionString", buffer.data(), &length) != ERROR_SUCCESS)
        return std::wstring();
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
}

std::wstring GetProductVersion(const std::wstring& productCode)
{
    const std::wstring text = QueryProductVersionString(productCode);
    // Empty or unreadable text gives a default Version, shown as 0.0.0.0.
    const Version version = text.empty() ? Version() : Version(text);
    return version.ToString();
}

}  // namespace RemovalTool
