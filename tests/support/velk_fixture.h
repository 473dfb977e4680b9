#pragma once

// The fixture machine: plants a product's traces in the test's Wine prefix, with a sibling product,
// decoys and a link trap, and says what a search should find there. Setup failures throw
// std::runtime_error. Tests that use it change the machine: register them FRESH_PREFIX.

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/win_handles.h"

namespace VelkFixture {

typedef std::pair<HKEY, std::wstring> RegistryKey;

// ---- Probes ------------------------------------------------------------------------------------

// The fixture's build-time data in the prefix: %VELK_TEST_DATA%\velk_fixture\ (ends with a backslash).
std::wstring DataFolder();

// A special folder as the shell gives it, without a trailing backslash; empty when it gives none.
std::wstring ShellFolder(int csidl);

// True when the path names an existing file, folder or link (the link itself, not its target).
bool PathExists(const std::wstring& path);

bool KeyExists(HKEY root, const std::wstring& subkey);
bool ValueExists(HKEY root, const std::wstring& subkey, const std::wstring& name);

// The product code of the first installed product related to the upgrade code; empty when none.
std::wstring RelatedProductCode(const std::wstring& upgradeCode);

// The number of running processes whose executable file name equals the name exactly.
size_t CountProcesses(const std::wstring& executableName);

// The whole content of a file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);

// ---- Writers -----------------------------------------------------------------------------------

// Writes a file, creating the folders above it.
void PlantFile(const std::wstring& path, const std::string& content);
void PlantFolder(const std::wstring& path);
void PlantKey(HKEY root, const std::wstring& subkey);
void PlantStringValue(HKEY root, const std::wstring& subkey, const std::wstring& name, const std::wstring& text,
                      DWORD type = REG_SZ);
void PlantNumberValue(HKEY root, const std::wstring& subkey, const std::wstring& name, DWORD number);
// A shell link (.lnk) to the target, creating the folders above it.
void PlantShortcut(const std::wstring& linkPath, const std::wstring& target);
// Installs an MSI package silently; throws unless the installer answers 0.
void InstallPackage(const std::wstring& msiPath);
// Points a shell folder ("AppData" under HKEY_CURRENT_USER, "Common AppData" or "Common Desktop" under
// HKEY_LOCAL_MACHINE) at another path; a path that does not exist makes the shell give none.
void RedirectShellFolder(HKEY root, const std::wstring& valueName, const std::wstring& path);

// ---- The machine -------------------------------------------------------------------------------

struct PlantedModule
{
    int id;
    std::wstring name;  // the module's display name
    std::wstring upgradeCode;
    std::wstring productCode;  // as installed
    std::wstring version;      // as GetFoundProducts reports it
};

struct PlantedProduct
{
    std::wstring name;                               // "Velk PDF 7"
    std::wstring processName;                        // the running executable's file name
    std::vector<PlantedModule> modules;              // ascending id
    std::vector<std::wstring> foundFiles;            // what a search lists, in its order
    std::vector<std::wstring> foundRegistryEntries;  // what a search lists, in its order
    std::vector<RegistryKey> keys;                   // every key planted, parents before their subkeys
    std::vector<std::wstring> shortcuts;             // desktop, Quick Launch and Start-menu shortcuts
    RegistryKey fileAssociation;  // the HKEY_CLASSES_ROOT key (shell\open, shell\print, AppUserModelID)
};

struct MachineOptions
{
    // The target's Main module is a package whose uninstall fails with 1603.
    bool failingMainModule = false;
    // The target's statistics library is the marker library (its unregistration writes
    // C:\velk-tests\statistics-unregistered.txt) and is held open for reading, so that its deletion
    // fails with 32 and regsvr32 can still load it.
    bool statisticsMarker = false;
};

class FixtureMachine
{
public:
    // Plants everything: target "Velk PDF 7", sibling "Velk PDF 6", decoys and the trap.
    explicit FixtureMachine(const MachineOptions& options = MachineOptions());
    // Closes the held files and ends the processes the fixture started that still run.
    ~FixtureMachine();

    FixtureMachine(const FixtureMachine&) = delete;
    FixtureMachine& operator=(const FixtureMachine&) = delete;

    const PlantedProduct& Target() const { return m_target; }
    const PlantedProduct& Sibling() const { return m_sibling; }

    // The target's file held open without sharing, and the folders above it up to the product's folder.
    const std::wstring& LockedFile() const { return m_lockedFile; }
    const std::vector<std::wstring>& LockedFileFolders() const { return m_lockedFileFolders; }
    // The target's statistics library.
    const std::wstring& StatisticsLibrary() const { return m_statisticsLibrary; }
    // The link inside the target's per-user data folder (no trailing backslash), the folders above it up
    // to that product folder, and the precious file behind it, outside the product's folders.
    const std::wstring& TrapLink() const { return m_trapLink; }
    const std::vector<std::wstring>& TrapLinkFolders() const { return m_trapLinkFolders; }
    const std::wstring& PreciousFile() const { return m_preciousFile; }
    // The file in the target's Start-menu folder that is not the product's.
    const std::wstring& UnrelatedStartMenuFile() const { return m_unrelatedStartMenuFile; }

    // Decoys: files and keys whose names resemble the target's.
    const std::vector<std::wstring>& DecoyFiles() const { return m_decoyFiles; }
    const std::vector<RegistryKey>& DecoyKeys() const { return m_decoyKeys; }

    // Closes the files the fixture holds open.
    void ReleaseLocks();

    // What is left of the target after a removal that reported the paths in reported: each of its found
    // files and folders that still exists and was not reported (but for the file in its Start-menu folder
    // that is not the product's, and that folder), each shortcut that still exists, and each key, the file
    // association's among them, that still exists (as "key " and the subkey).
    std::vector<std::wstring> TargetTracesLeft(const std::map<std::wstring, DWORD>& reported) const;

private:
    void PlantTarget(const MachineOptions& options);
    void PlantSibling();
    void PlantDecoys();
    void PlantTrap();
    void StartProcess(const std::wstring& executable);

    PlantedProduct m_target;
    PlantedProduct m_sibling;
    std::wstring m_lockedFile;
    std::vector<std::wstring> m_lockedFileFolders;
    std::wstring m_statisticsLibrary;
    std::wstring m_trapLink;
    std::vector<std::wstring> m_trapLinkFolders;
    std::wstring m_preciousFile;
    std::wstring m_unrelatedStartMenuFile;
    std::vector<std::wstring> m_decoyFiles;
    std::vector<RegistryKey> m_decoyKeys;
    std::vector<Common::UniqueHandle> m_heldFiles;
    std::vector<Common::UniqueHandle> m_processes;
};

}  // namespace VelkFixture
