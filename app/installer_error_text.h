// The Windows Installer's message for an msiexec exit code, as the installer-error pop-up shows it.
#pragma once

#include <string>

// The text for codes 1601 to 1645 that have one; the empty string for every other code.
std::wstring GetInstallerErrorText(unsigned int code);
