/*
 * Finds installed products through a Windows Installer library's related-products function and
 * removes them by running msiexec. Detection and uninstall by upgrade code both go through
 * FindRelatedProduct, which asks only for related product index 0. UninstallProduct checks the
 * product code's form before building a command line, then treats msiexec's restart codes as
 * success. The overloads without an MsiLibrary construct one for the single call.
 */
#include "removal_tool/windows_installer.h"

#include "removal_tool/processes.h"

namespace RemovalTool {

namespace {

// Braces, 32 hex digits and 4 dashes: 1+8+1+4+1+4+1+4+1+12+1 = 38.
const size_t ProductCodeLength = 38;

// The product code of the first installed product related to the upgrade code, or the empty string.
std::wstring FindRelatedProduct(const MsiLibrary& msi, const std::wstring& upgradeCode)
{
    const auto relatedProducts = msi.Require<MsiRelatedProductsFunction>(kMsiRelatedProductsOrdinal);
    wchar_t productCode[ProductCodeLength + 1] = {};
    // Index 0 asks for the first related product. Any other result, including none being
    // installed, becomes the empty string.
    if (relatedProducts(upgradeCode.c_str(), 0, 0, productCode) != ERROR_SUCCESS)
        return std::wstring();
    // Forces the string to end at 38 characters, whatever the function left in the buffer.
    productCode[ProductCodeLength] = L'\0';
    return productCode;
}

bool IsHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

}  // namespace

bool IsBracedGuid(const std::wstring& text)
{
    // The size check comes first, so front() and back() never see an empty string.
    if (text.size() != ProductCodeLength || text.front() != L'{' || text.back() != L'}')
        return false;
    for (size_t i = 1; i + 1 < text.size(); ++i)
    {
        // Positions 1–8 hold the first group, so the dashes fall at 9, 14, 19 and 24; the loop
        // stops before the closing brace at 37.
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != L'-' : !IsHexDigit(text[i]))
            return false;
    }
    return true;
}

void DetectInstalledModules(const MsiLibrary& msi, const ModuleUpgradeCodes& upgradeCodes, InstalledModules& installed)
{
    for (const auto& module : upgradeCodes)
    {
        const std::wstring productCode = FindRelatedProduct(msi, module.second);
        if (!productCode.empty())
            installed.emplace(module.first, productCode);
    }
}

void DetectInstalledModules(const ModuleUpgradeCodes& upgradeCodes, InstalledModules& installed)
{
    const MsiLibrary msi;
    DetectInstalledModules(msi, upgradeCodes, installed);
}

DWORD UninstallByUpgradeCode(const MsiLibrary& msi, const std::wstring& upgradeCode)
{
    const std::wstring productCode = FindRelatedProduct(msi, upgradeCode);
    // Nothing installed under the code counts as done, and msiexec is not started.
    if (productCode.empty())
        return ERROR_SUCCESS;  // nothing to uninstall
    return UninstallProduct(productCode);
}

DWORD UninstallByUpgradeCode(const std::wstring& upgradeCode)
{
    const MsiLibrary msi;
    return UninstallByUpgradeCode(msi, upgradeCode);
}

DWORD UninstallProduct(const std::wstring& productCode)
{
    return UninstallProduct(productCode, QuotedSystemProgram(L"msiexec.exe"));
}

DWORD UninstallProduct(const std::wstring& productCode, const std::wstring& quotedMsiexec)
{
    // The product code is checked before anything else, so text such as a quote or extra switches
    // never reaches msiexec's command line.
    if (!IsBracedGuid(productCode))
        return ERROR_INVALID_PARAMETER;
    if (quotedMsiexec.empty())
        return ERROR_FILE_NOT_FOUND;

    DWORD exitCode = ERROR_SUCCESS;
    if (!RunProcessAndWait(quotedMsiexec + L" /quiet /norestart /uninstall " + productCode, exitCode))
    {
        // If starting or waiting fails without a Windows error set, 1603 stands in, so the failure
        // still reads as non-zero.
        const DWORD error = ::GetLastError();
        return error != ERROR_SUCCESS ? error : ERROR_INSTALL_FAILURE;
    }
    // 3010 means a restart is required and 1641 means one was started; either way the product is
    // gone.
    if (exitCode == ERROR_SUCCESS_REBOOT_REQUIRED || exitCode == ERROR_SUCCESS_REBOOT_INITIATED)
        return ERROR_SUCCESS;  // uninstalled; the restart is the user's to make
    return exitCode;
}

}  // namespace RemovalTool
