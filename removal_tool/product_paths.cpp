/*
 * Gives the two product-independent shell folders, asked anew each call; Quick Launch is empty
 * when application data is.
 */
#include "removal_tool/product_paths.h"

namespace RemovalTool {

std::wstring GetQuickLaunchFolder()
{
    const std::wstring folder = GetSpecialFolder(CSIDL_APPDATA);
    if (folder.empty())
        return std::wstring();
    return folder + L"\\Microsoft\\Internet Explorer\\Quick Launch\\";
}

std::wstring GetCommonDesktopFolder()
{
    return GetSpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
}

}  // namespace RemovalTool
