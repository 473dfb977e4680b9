#pragma once

// Where a product's files, shortcuts and registry keys lie. Nothing is cached: every call asks the shell
// again. Folder paths end with a backslash (the common desktop alone has none); a folder the shell cannot
// give, and a company folder of a product without one, is the empty string, and so is every path built
// on it.

#include <windows.h>

#include <shlobj.h>

#include <string>

#include "removal_tool/product_definition.h"
#include "removal_tool/shell_folder.h"

namespace RemovalTool {

// "<Program Files>\<ProductName>\"
template <ProductID N>
std::wstring GetProgramFilesFolder()
{
    return AppendFolderName(GetSpecialFolder(CSIDL_PROGRAM_FILES), GetProductDefinition<N>().ProductName);
}

// "<common application data>\<ProductName>\"
template <ProductID N>
std::wstring GetCommonAppDataFolder()
{
    return AppendFolderName(GetSpecialFolder(CSIDL_COMMON_APPDATA), GetProductDefinition<N>().ProductName);
}

// "<per-user application data>\<ProductName>\"
template <ProductID N>
std::wstring GetAppDataFolder()
{
    return AppendFolderName(GetSpecialFolder(CSIDL_APPDATA), GetProductDefinition<N>().ProductName);
}

// The product's Start-menu folder: "<common programs>\<ProductName>\"
template <ProductID N>
std::wstring GetCommonProgramsFolder()
{
    return AppendFolderName(GetSpecialFolder(CSIDL_COMMON_PROGRAMS), GetProductDefinition<N>().ProductName);
}

// "<common application data>\<CompanyFolder>\"; empty for a product without a company folder.
template <ProductID N>
std::wstring GetCommonAppDataCompanyFolder()
{
    const std::wstring& company = GetProductDefinition<N>().CompanyFolder;
    if (company.empty())
        return std::wstring();
    return AppendFolderName(GetSpecialFolder(CSIDL_COMMON_APPDATA), company);
}

// "<per-user application data>\<CompanyFolder>\"; empty for a product without a company folder.
template <ProductID N>
std::wstring GetAppDataCompanyFolder()
{
    const std::wstring& company = GetProductDefinition<N>().CompanyFolder;
    if (company.empty())
        return std::wstring();
    return AppendFolderName(GetSpecialFolder(CSIDL_APPDATA), company);
}

// Where the statistics library lies in the product's common application data folder.
const wchar_t kStatisticsDllInFolder[] = L"Installation\\Statistics.dll";

// The statistics library in the product's common application data folder; empty when that folder is.
template <ProductID N>
std::wstring GetStatisticsDllPath()
{
    const std::wstring folder = GetCommonAppDataFolder<N>();
    if (folder.empty())
        return std::wstring();
    return folder + kStatisticsDllInFolder;
}

// "Software\<ProductName>", under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
template <ProductID N>
std::wstring GetSoftwareKey()
{
    return L"Software\\" + GetProductDefinition<N>().ProductName;
}

// ".DEFAULT\Software\<ProductName>", under HKEY_USERS.
template <ProductID N>
std::wstring GetDefaultUserSoftwareKey()
{
    return L".DEFAULT\\Software\\" + GetProductDefinition<N>().ProductName;
}

// "<per-user application data>\Microsoft\Internet Explorer\Quick Launch\"
std::wstring GetQuickLaunchFolder();

// The common desktop folder, without a closing backslash.
std::wstring GetCommonDesktopFolder();

}  // namespace RemovalTool
