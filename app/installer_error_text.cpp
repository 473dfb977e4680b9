/*
 * Maps msiexec exit codes to Windows Installer messages through one array indexed by code minus
 * 1601. GetInstallerErrorText checks the bound and copies the entry into a new string. An empty
 * entry means the code has no text, and InstallerErrorMessage then falls back to its generic
 * message.
 */
#include "app/installer_error_text.h"

namespace {

// Position is the code: entry i belongs to code 1601 + i, so adding or removing a line shifts
// every later code. All 45 initializers are present and non-null. Fewer would leave null pointers
// at the end, which the std::wstring built at return cannot take.
const wchar_t* const kTexts[45] = {
    /* 1601 */ L"The Windows Installer Service could not be accessed. This can occur if the Windows Installer is not "
               L"correctly installed.",
    /* 1602 */ L"",
    /* 1603 */ L"Fatal error during installation.",
    /* 1604 */ L"Installation suspended, incomplete.",
    /* 1605 */ L"This action is only valid for products that are currently installed.",
    /* 1606 */ L"",
    L"",
    L"",
    L"",
    L"",
    L"",
    /* 1612 */
    L"The installation source for this product is not available. Verify that the source exists and that you can access "
    L"it.",
    /* 1613 */
    L"You must install a Windows service pack that contains a newer version of the Windows Installer service.",
    /* 1614 */ L"",
    L"",
    L"",
    L"",
    /* 1618 */
    L"Another installation is already in progress. Complete that installation before proceeding with this install.",
    /* 1619 */ L"This installation package could not be opened.",
    /* 1620 */ L"This installation package could not be opened.",
    /* 1621 */ L"",
    L"",
    /* 1623 */ L"The language of this installation package is not supported by your system.",
    /* 1624 */ L"",
    /* 1625 */ L"This installation is forbidden by system policy. Contact your system administrator.",
    /* 1626 */ L"",
    L"",
    L"",
    L"",
    L"",
    /* 1631 */ L"The Windows Installer service failed to start. Contact your support personnel.",
    /* 1632 */ L"The Temp folder is on a drive that is full or is inaccessible.",
    /* 1633 */ L"This installation package is not supported by this processor type.",
    /* 1634 */ L"",
    /* 1635 */ L"This update package could not be opened.",
    /* 1636 */ L"This update package could not be opened.",
    /* 1637 */ L"This update package cannot be processed by the Windows Installer service.",
    /* 1638 */ L"Another version of this product is already installed.",
    /* 1639 */ L"",
    L"",
    /* 1641 */
    L"The requested operation completed successfully. The system will be restarted so the changes can take effect.",
    /* 1642 */ L"",
    /* 1643 */ L"The update package is not permitted by software restriction policy.",
    /* 1644 */ L"One or more customizations are not permitted by software restriction policy.",
    /* 1645 */ L"The Windows Installer does not permit installation from a Remote Desktop Connection.",
};

}  // namespace

std::wstring GetInstallerErrorText(unsigned int code)
{
    // Unsigned subtraction makes a code below 1601 wrap to a huge index, so it fails the check
    // just like a code above 1645. Example: 1603 gives index 2, "Fatal error during
    // installation."; 1646 gives index 45, one past the end, and an empty string.
    const unsigned int index = code - 1601u;
    if (index >= sizeof(kTexts) / sizeof(kTexts[0]))
        return std::wstring();
    return kTexts[index];
}
