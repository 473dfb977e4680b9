// The fixture machine: target "Velk PDF 7", sibling "Velk PDF 6", decoys and a link trap.
//
// The expected search lists are written out by hand: folders are listed in post-order with the
// entries of each folder in the order this Wine's file system gives them (case-insensitive
// alphabetical), registry keys likewise, values in the order they were written.
#include "tests/support/velk_fixture.h"

#include <shlobj.h>

#include <stdexcept>

#include "removal_tool/product_definition.h"

namespace VelkFixture {
namespace {

// Builds a machine state for removal tests. It installs Windows Installer packages and plants
// files, folders, shortcuts, registry keys and values for a target product and a sibling product,
// then adds decoys whose names resemble the target's, and a directory link that leads outside the
// target's folder. Each PlantedProduct records what was planted, together with the file and
// registry lists a search is expected to produce, so tests can compare output against them. The
// fixture keeps handles open on two files and runs copies of an idle program under the products'
// executable names; the destructor releases the handles and ends any program still running.
// TargetTracesLeft reports which of the target's traces still exist.
const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const wchar_t kClsidRoot[] = L"SOFTWARE\\Classes\\CLSID\\";
const wchar_t kTypeLibRoot[] = L"SOFTWARE\\Classes\\TypeLib\\";
const wchar_t kHklm[] = L"HKEY_LOCAL_MACHINE\\";
const wchar_t kHkcu[] = L"HKEY_CURRENT_USER\\";
const wchar_t kHku[] = L"HKEY_USERS\\";

// Joins the shell folder for a CSIDL with a name and a trailing backslash. If the shell gives
// "C:\ProgramData" and the name is "Velk PDF 7", the result is "C:\ProgramData\Velk PDF 7\". It
// throws on an empty shell path so that nothing is planted under a rootless path such as "\Velk
// PDF 7\".
std::wstring Folder(int csidl, const std::wstring& name)
{
    const std::wstring shell = ShellFolder(csidl);
    if (shell.empty())
        throw std::runtime_error("fixture: the shell gives no folder for a CSIDL it needs");
    return shell + L"\\" + name + L"\\";
}

// The product's folders, as the removal engine names them.
struct ProductFolders
{
    // The six folder members end in a backslash so file names can be appended directly. The two
    // shortcut members are full .lnk file paths built from ShellFolder, not from Folder.
    ProductFolders(const std::wstring& product, const std::wstring& company)
        : programFiles(Folder(CSIDL_PROGRAM_FILES, product)), commonAppData(Folder(CSIDL_COMMON_APPDATA, product)),
          appData(Folder(CSIDL_APPDATA, product)), startMenu(Folder(CSIDL_COMMON_PROGRAMS, product)),
          commonCompany(Folder(CSIDL_COMMON_APPDATA, company)), userCompany(Folder(CSIDL_APPDATA, company)),
          desktopShortcut(ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + product + L".lnk"),
          quickLaunchShortcut(ShellFolder(CSIDL_APPDATA) + L"\\Microsoft\\Internet Explorer\\Quick Launch\\" + product +
                              L".lnk")
    {
    }

    std::wstring programFiles, commonAppData, appData, startMenu, commonCompany, userCompany;
    std::wstring desktopShortcut, quickLaunchShortcut;
};

// Wraps text in double quotes. This is used both for command lines with spaces and for the quoted
// data in the expected registry entries.
std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

// Plants a key and records it among the product's keys.
void Key(PlantedProduct& product, HKEY root, const std::wstring& subkey)
{
    // Recording comes after planting, so a key whose creation throws is never listed.
    PlantKey(root, subkey);
    product.keys.push_back(RegistryKey(root, subkey));
}

// Adds base + name for each name, in the given order. An empty name adds the base folder itself,
// which puts a folder's own entry after its contents, as post-order listing requires.
void Append(std::vector<std::wstring>& list, const std::wstring& base, std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names)
        list.push_back(base + name);
}

PlantedModule Module(int id, const std::wstring& name, const std::wstring& upgradeCode, const wchar_t* productCode,
                     const wchar_t* version)
{
    PlantedModule module;
    module.id = id;
    module.name = name;
    module.upgradeCode = upgradeCode;
    module.productCode = productCode;
    module.version = version;
    return module;
}

// Installs the package from the data folder. It then checks that the first product registered
// under the module's upgrade code is the module's product code. A mismatch means the package and
// the product definition disagree, and the tests would look for a product that is not installed.
void InstallModule(const PlantedModule& module, const std::wstring& package)
{
    InstallPackage(DataFolder() + package);
    if (RelatedProductCode(module.upgradeCode) != module.productCode)
        throw std::runtime_error("fixture: a package's upgrade code differs from the product definition's");
}

// Two shortcuts in the product's Start-menu folder, one on the common desktop, one in Quick Launch.
void PlantShortcuts(PlantedProduct& product, const ProductFolders& folders, const std::wstring& executable)
{
    // Order: desktop, Quick Launch, then the two Start-menu shortcuts. Every shortcut targets the
    // given executable.
    product.shortcuts = {folders.desktopShortcut, folders.quickLaunchShortcut,
                         folders.startMenu + product.name + L".lnk",
                         folders.startMenu + L"Uninstall or Modify " + product.name + L".lnk"};
    for (const std::wstring& shortcut : product.shortcuts)
        PlantShortcut(shortcut, executable);
}

// The uninstall key, and the file association under HKEY_CLASSES_ROOT (HKEY_LOCAL_MACHINE\Software\Classes
// on Wine) with its AppUserModelID value and shell\open and shell\print commands.
void PlantUninstallKeyAndFileAssociation(PlantedProduct& product, const std::wstring& uninstallKey,
                                         const std::wstring& executable, const std::wstring& appUserModelId)
{
    // name refers to product.name, so the product's name must be set before this is called.
    const std::wstring& name = product.name;
    Key(product, HKEY_LOCAL_MACHINE, uninstallKey);
    PlantStringValue(HKEY_LOCAL_MACHINE, uninstallKey, L"DisplayName", name);
    // The association's root key is stored on its own and is also added to keys by the next call.
    product.fileAssociation = RegistryKey(HKEY_CLASSES_ROOT, name);
    Key(product, HKEY_CLASSES_ROOT, name);
    // An empty value name sets the key's default value.
    PlantStringValue(HKEY_CLASSES_ROOT, name, L"", name + L" Document");
    PlantStringValue(HKEY_CLASSES_ROOT, name, L"AppUserModelID", appUserModelId);
    Key(product, HKEY_CLASSES_ROOT, name + L"\\shell\\open\\command");
    // Builds a command such as "C:\...\velk.exe" "%1". The print command inserts /p before the
    // document argument.
    PlantStringValue(HKEY_CLASSES_ROOT, name + L"\\shell\\open\\command", L"", Quoted(executable) + L" \"%1\"");
    Key(product, HKEY_CLASSES_ROOT, name + L"\\shell\\print\\command");
    PlantStringValue(HKEY_CLASSES_ROOT, name + L"\\shell\\print\\command", L"", Quoted(executable) + L" /p \"%1\"");
}

}  // namespace

// The target is planted first and the decoys last. Any exception thrown here leaves the machine
// partly planted.
FixtureMachine::FixtureMachine(const MachineOptions& options)
{
    PlantTarget(options);
    PlantSibling();
    PlantDecoys();
}

// Returns the target's traces that still exist. Unreported files, every shortcut, and every
// recorded key are each checked against the live machine.
std::vector<std::wstring> FixtureMachine::TargetTracesLeft(const std::map<std::wstring, DWORD>& reported) const
{
    // Cuts the release-notes path after its last backslash. For example, "...\Velk PDF 7\Release
    // notes.txt" becomes the Start-menu folder "...\Velk PDF 7\".
    const std::wstring startMenuFolder = m_unrelatedStartMenuFile.substr(0, m_unrelatedStartMenuFile.rfind(L'\\') + 1);
    std::vector<std::wstring> left;
    for (const std::wstring& file : m_target.foundFiles)
    {
        // A file the caller reported (keyed by its path) is not counted. The release notes are not
        // the product's file and keep the Start-menu folder non-empty, so neither of them is ever
        // counted.
        if (reported.count(file) == 0 && file != m_unrelatedStartMenuFile && file != startMenuFolder &&
            PathExists(file))
            left.push_back(file);
    }
    // Shortcuts are counted whenever they exist, whether reported or not.
    for (const std::wstring& shortcut : m_target.shortcuts)
    {
        if (PathExists(shortcut))
            left.push_back(shortcut);
    }
    // The copy gets the association key appended. Each surviving key is named by its sub-key only,
    // without its root.
    std::vector<RegistryKey> keys = m_target.keys;
    keys.push_back(m_target.fileAssociation);
    for (const RegistryKey& key : keys)
    {
        if (KeyExists(key.first, key.second))
            left.push_back(L"key " + key.second);
    }
    return left;
}

// Releases the locks first. Then each process that has not ended (a zero-timeout wait returns
// WAIT_TIMEOUT) is terminated and waited on for up to five seconds. Processes that already ended
// are left alone.
FixtureMachine::~FixtureMachine()
{
    ReleaseLocks();
    for (const Common::UniqueHandle& process : m_processes)
    {
        if (WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT)
        {
            TerminateProcess(process.Get(), 0);
            WaitForSingleObject(process.Get(), 5000);
        }
    }
}

// Empties m_heldFiles, which holds the handles opened in PlantTarget on the locked file and on the
// statistics library.
void FixtureMachine::ReleaseLocks()
{
    m_heldFiles.clear();
}

// Copies the idle program over the given path, then runs it, so a process with the product's
// executable name runs from the product's folder. The destination folder must already exist,
// because CopyFileW does not create folders.
void FixtureMachine::StartProcess(const std::wstring& executable)
{
    if (!CopyFileW((DataFolder() + L"idle.exe").c_str(), executable.c_str(), FALSE))
        throw std::runtime_error("fixture: cannot copy the idle program");
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    std::wstring commandLine = Quoted(executable);
    // CreateProcessW needs a writable command-line buffer. The quotes keep a path with spaces as a
    // single argument.
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        throw std::runtime_error("fixture: cannot start the idle program");
    // The thread handle is only wrapped, not kept. The process handle is stored for the
    // destructor.
    const Common::UniqueHandle thread(process.hThread);
    m_processes.emplace_back(process.hProcess);
}

// Plants every trace of the target. The expected search results are appended to p.foundFiles and
// p.foundRegistryEntries by hand, so they must be kept in step with what is planted.
void FixtureMachine::PlantTarget(const MachineOptions& options)
{
    using RemovalTool::GetProductDefinition;
    // Taking names, keys and ids from the removal tool's own definition makes the planted traces
    // match what the engine looks for.
    const RemovalTool::ProductDefinition& definition = GetProductDefinition<VelkPdf7>();
    const std::wstring& name = definition.ProductName;
    const ProductFolders folders(name, definition.CompanyFolder);
    PlantedProduct& p = m_target;
    p.name = name;
    p.processName = definition.ProcessName;

    // Windows Installer modules: Main (0) and OCR (2).
    p.modules.push_back(Module(0, L"Main module", definition.ModuleUpgradeCodes.at(0),
                               options.failingMainModule ? L"{5E7D1A10-7000-4A00-9000-000000000003}"
                                                         : L"{5E7D1A10-7000-4A00-9000-000000000001}",
                               L"7.1.2.345"));
    // Module id 2 uses the third upgrade code; at() throws if the definition has fewer. With
    // failingMainModule set, the main module gets a different product code and a different
    // package.
    p.modules.push_back(Module(2, L"OCR module", definition.ModuleUpgradeCodes.at(2),
                               L"{5E7D1A10-7000-4A00-9000-000000000002}", L"7.0.5.12"));
    // modules[0] and modules[1] follow the push order above. The check inside InstallModule
    // compares each package with its own entry.
    InstallModule(p.modules[0], options.failingMainModule ? L"velk7_main_failing.msi" : L"velk7_main.msi");
    InstallModule(p.modules[1], L"velk7_ocr.msi");

    // Program Files: the modules' files, a log folder with a file held open without sharing, the
    // running executable.
    PlantFile(folders.programFiles + L"readme.txt", "Velk PDF 7\r\n");
    m_lockedFile = folders.programFiles + L"Logs\\session.lock";
    PlantFile(m_lockedFile, "locked\r\n");
    // Share mode 0 makes every other open of the file fail while this handle is held.
    m_heldFiles.emplace_back(
        CreateFileW(m_lockedFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!m_heldFiles.back().IsValid())
        throw std::runtime_error("fixture: cannot hold the locked file open");
    // The folders that hold the locked file, innermost first.
    m_lockedFileFolders = {folders.programFiles + L"Logs\\", folders.programFiles};
    // Runs after the readme and log files are planted, so the Program Files folder already exists
    // for the copy.
    StartProcess(folders.programFiles + p.processName);

    // Common application data: settings and the statistics library.
    PlantFile(folders.commonAppData + L"settings.xml", "<settings/>\r\n");
    m_statisticsLibrary = folders.commonAppData + L"Installation\\Statistics.dll";
    // With the marker option, a real library is copied in and held open with read sharing only, so
    // other opens for writing or deletion fail. Without it, a plain text file sits at the same
    // path.
    if (options.statisticsMarker)
    {
        // The folder is created here because CopyFileW, unlike PlantFile, does not create it.
        PlantFolder(folders.commonAppData + L"Installation\\");
        if (!CopyFileW((DataFolder() + L"statistics.dll").c_str(), m_statisticsLibrary.c_str(), FALSE))
            throw std::runtime_error("fixture: cannot copy the statistics library");
        m_heldFiles.emplace_back(CreateFileW(m_statisticsLibrary.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
    }
    else
    {
        PlantFile(m_statisticsLibrary, "statistics\r\n");
    }

    // Per-user application data (with the trap), the Start-menu folder, the company folders, the
    // desktop and Quick Launch shortcuts.
    PlantFile(folders.appData + L"user.xml", "<user/>\r\n");
    PlantFile(folders.appData + L"Cache\\page1.tmp", "page\r\n");
    // PlantTrap moves a folder into the product's per-user folder. That folder must already exist,
    // and the user.xml file planted above creates it.
    PlantTrap();
    // The same path StartProcess used, so the shortcuts and registry commands point at the running
    // copy.
    const std::wstring executable = folders.programFiles + p.processName;
    PlantShortcuts(p, folders, executable);
    m_unrelatedStartMenuFile = folders.startMenu + L"Release notes.txt";
    PlantFile(m_unrelatedStartMenuFile, "notes\r\n");
    PlantFile(folders.commonCompany + L"license.dat", "license\r\n");
    PlantFile(folders.userCompany + L"Shared\\prefs.ini", "[prefs]\r\n");

    // Each listing is post-order with case-insensitive alphabetical entries. In Program Files, for
    // example, "Logs\session.lock" comes before "Logs\", "Main\" follows "Logs\", and the folder
    // itself ("") comes last. The Main and OCR files come from the installed packages.
    std::vector<std::wstring>& files = p.foundFiles;
    Append(files, folders.programFiles,
           {L"Logs\\session.lock", L"Logs\\", L"Main\\main.dat", L"Main\\", L"OCR\\ocr.dat", L"OCR\\", L"readme.txt",
            L"velk.exe", L""});
    Append(files, folders.commonAppData, {L"Installation\\Statistics.dll", L"Installation\\", L"settings.xml", L""});
    // The link "Trap\outside\" is listed as an entry with nothing beneath it, so the precious file
    // behind it never appears.
    Append(files, folders.appData, {L"Cache\\page1.tmp", L"Cache\\", L"Trap\\outside\\", L"Trap\\", L"user.xml", L""});
    Append(files, folders.startMenu,
           {L"Release notes.txt", L"Uninstall or Modify Velk PDF 7.lnk", L"Velk PDF 7.lnk", L""});
    Append(files, folders.commonCompany, {L"license.dat", L""});
    Append(files, folders.userCompany, {L"Shared\\prefs.ini", L"Shared\\", L""});
    // The two loose shortcuts come after all the folder listings.
    files.push_back(folders.desktopShortcut);
    files.push_back(folders.quickLaunchShortcut);

    // Software keys under HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_USERS\.DEFAULT.
    const std::wstring software = L"Software\\" + name;
    Key(p, HKEY_CURRENT_USER, software);
    PlantStringValue(HKEY_CURRENT_USER, software, L"Language", L"en");
    Key(p, HKEY_CURRENT_USER, software + L"\\Recent");
    PlantStringValue(HKEY_CURRENT_USER, software + L"\\Recent", L"File1", L"C:\\Documents\\report.pdf");
    Key(p, HKEY_CURRENT_USER, software + L"\\Toolbars");
    Key(p, HKEY_CURRENT_USER, software + L"\\Toolbars\\Main");
    PlantNumberValue(HKEY_CURRENT_USER, software + L"\\Toolbars\\Main", L"Visible", 1);
    Key(p, HKEY_LOCAL_MACHINE, software);
    PlantStringValue(HKEY_LOCAL_MACHINE, software, L"InstallPath", folders.programFiles);
    Key(p, HKEY_LOCAL_MACHINE, software + L"\\Modules");
    PlantStringValue(HKEY_LOCAL_MACHINE, software + L"\\Modules", L"Main", L"1");
    const std::wstring defaultUser = L".DEFAULT\\" + software;
    Key(p, HKEY_USERS, defaultUser);
    Key(p, HKEY_USERS, defaultUser + L"\\Settings");
    PlantStringValue(HKEY_USERS, defaultUser + L"\\Settings", L"Language", L"en");

    // The uninstall key (its sub-key is not listed by a search) and the file association.
    PlantUninstallKeyAndFileAssociation(p, definition.UninstallKey, executable, L"Oska.VelkPdf.7");
    Key(p, HKEY_LOCAL_MACHINE, definition.UninstallKey + L"\\Modules");

    // COM entries: three of the product's class ids and one type library.
    auto clsid = definition.ComClassIds.begin();
    // Takes the first three class ids in order by advancing the iterator. The definition must hold
    // at least three.
    const std::wstring class0 = kClsidRoot + *clsid++;
    const std::wstring class1 = kClsidRoot + *clsid++;
    const std::wstring class2 = kClsidRoot + *clsid++;
    const std::wstring viewer = folders.programFiles + L"Main\\viewer.dll";
    Key(p, HKEY_LOCAL_MACHINE, class0);
    PlantStringValue(HKEY_LOCAL_MACHINE, class0, L"", name + L" Document");
    Key(p, HKEY_LOCAL_MACHINE, class0 + L"\\InprocServer32");
    PlantStringValue(HKEY_LOCAL_MACHINE, class0 + L"\\InprocServer32", L"", viewer);
    PlantStringValue(HKEY_LOCAL_MACHINE, class0 + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    Key(p, HKEY_LOCAL_MACHINE, class0 + L"\\ProgID");
    PlantStringValue(HKEY_LOCAL_MACHINE, class0 + L"\\ProgID", L"", L"Oska.Document.7");
    // The first matching value is the second one, and it holds the secondary term only.
    Key(p, HKEY_LOCAL_MACHINE, class1);
    PlantStringValue(HKEY_LOCAL_MACHINE, class1, L"AppID", L"{5E7D1A10-7000-4A00-9000-0000000000A1}");
    PlantStringValue(HKEY_LOCAL_MACHINE, class1, L"Description", L"Velk Manager Service");
    PlantStringValue(HKEY_LOCAL_MACHINE, class1, L"Title", name + L" Service");
    Key(p, HKEY_LOCAL_MACHINE, class1 + L"\\LocalServer32");
    PlantStringValue(HKEY_LOCAL_MACHINE, class1 + L"\\LocalServer32", L"", executable);
    // A class of the product that mentions neither term as a plain string: nothing is listed for it.
    Key(p, HKEY_LOCAL_MACHINE, class2);
    PlantStringValue(HKEY_LOCAL_MACHINE, class2, L"", L"Print helper");
    PlantStringValue(HKEY_LOCAL_MACHINE, class2, L"HelpDir", folders.programFiles + L"help", REG_EXPAND_SZ);
    // Only the first type library id is planted.
    const std::wstring typeLib = kTypeLibRoot + definition.TypeLibIds.front();
    Key(p, HKEY_LOCAL_MACHINE, typeLib);
    Key(p, HKEY_LOCAL_MACHINE, typeLib + L"\\1.0");
    PlantStringValue(HKEY_LOCAL_MACHINE, typeLib + L"\\1.0", L"", name + L" Type Library");
    Key(p, HKEY_LOCAL_MACHINE, typeLib + L"\\1.0\\0\\win64");
    PlantStringValue(HKEY_LOCAL_MACHINE, typeLib + L"\\1.0\\0\\win64", L"", folders.programFiles + L"Main\\viewer.tlb");
    Key(p, HKEY_LOCAL_MACHINE, typeLib + L"\\1.0\\FLAGS");
    PlantStringValue(HKEY_LOCAL_MACHINE, typeLib + L"\\1.0\\FLAGS", L"", L"0");

    // What a search lists: gathered in this order, then reversed as a whole.
    std::vector<std::wstring> gathered = {
        kHkcu + software,
        kHkcu + software + L"\\Recent",
        kHkcu + software + L"\\Toolbars",
        kHkcu + software + L"\\Toolbars\\Main",
        kHklm + software,
        kHklm + software + L"\\Modules",
        kHku + defaultUser,
        kHku + defaultUser + L"\\Settings",
        kHklm + class0 + L"\\=" + Quoted(name + L" Document"),
        kHklm + class0 + L"\\InprocServer32\\=" + Quoted(viewer),
        kHklm + class1 + L"\\Description=" + Quoted(L"Velk Manager Service"),
        kHklm + class1 + L"\\LocalServer32\\=" + Quoted(executable),
        kHklm + typeLib + L"\\1.0\\=" + Quoted(name + L" Type Library"),
        kHklm + typeLib + L"\\1.0\\0\\win64\\=" + Quoted(folders.programFiles + L"Main\\viewer.tlb"),
        kHklm + definition.UninstallKey,
    };
    // Each entry is either a key path or a key path, a backslash, a value name, "=" and the quoted
    // data. A default value shows as "\=", for example
    // HKEY_LOCAL_MACHINE\SOFTWARE\Classes\CLSID\{id}\="Velk PDF 7 Document". Reversing makes the
    // uninstall key first and HKEY_CURRENT_USER\Software\Velk PDF 7 last.
    p.foundRegistryEntries.assign(gathered.rbegin(), gathered.rend());
}

void FixtureMachine::PlantTrap()
{
    // The kit's folder "Trap" holds the link "outside" -> "..\..\Velk Precious"; moved into the product's
    // per-user data folder, the link points at "Velk Precious" beside that folder.
    const std::wstring appData = ShellFolder(CSIDL_APPDATA) + L"\\";
    // This must be the same folder as the target's appData folder, whose product name is "Velk PDF
    // 7".
    const std::wstring productFolder = appData + L"Velk PDF 7\\";
    m_preciousFile = appData + L"Velk Precious\\precious.txt";
    PlantFile(m_preciousFile, "precious\r\n");
    // Finds the first kit that still has its Trap folder and moves it away, so each planting uses
    // up one kit. Missing kits are skipped; once the count passes 64 with nothing found, it
    // throws.
    for (int kit = 1;; ++kit)
    {
        const std::wstring trap = DataFolder() + L"link-kits\\kit" + std::to_wstring(kit) + L"\\Trap";
        const DWORD attributes = GetFileAttributesW(trap.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
        {
            if (kit > 64)
                throw std::runtime_error("fixture: no link kit left in the test data");
            continue;
        }
        // The whole Trap folder is moved, link included, so the relative link now resolves beside
        // the product folder.
        if (!MoveFileW(trap.c_str(), (productFolder + L"Trap").c_str()))
            throw std::runtime_error("fixture: cannot move a link kit into place");
        break;
    }
    m_trapLink = productFolder + L"Trap\\outside";
    // The folders that hold the link, innermost first.
    m_trapLinkFolders = {productFolder + L"Trap\\", productFolder};
    // The link must be a reparse point, and the precious file must be reachable through it;
    // otherwise the trap would test nothing.
    const DWORD link = GetFileAttributesW(m_trapLink.c_str());
    if (link == INVALID_FILE_ATTRIBUTES || !(link & FILE_ATTRIBUTE_REPARSE_POINT) ||
        GetFileAttributesW((m_trapLink + L"\\precious.txt").c_str()) == INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("fixture: the trap link does not lead to the precious file");
}

// Plants a smaller set of traces for the sibling: a single module, no lock and no trap, but the
// same kinds of folders, shortcuts, keys, association and COM entries. Its expected lists are
// built the same way as the target's.
void FixtureMachine::PlantSibling()
{
    using RemovalTool::GetProductDefinition;
    const RemovalTool::ProductDefinition& definition = GetProductDefinition<VelkPdf6>();
    const std::wstring& name = definition.ProductName;
    const ProductFolders folders(name, definition.CompanyFolder);
    PlantedProduct& p = m_sibling;
    p.name = name;
    p.processName = definition.ProcessName;

    p.modules.push_back(Module(0, L"Main module", definition.ModuleUpgradeCodes.at(0),
                               L"{5E7D1A10-6000-4A00-9000-000000000001}", L"6.2.2.255"));
    InstallModule(p.modules[0], L"velk6_main.msi");

    const std::wstring executable = folders.programFiles + p.processName;
    PlantFile(folders.programFiles + L"readme.txt", "Velk PDF 6\r\n");
    // Comes after the readme, whose planting creates the Program Files folder the copy needs.
    StartProcess(executable);
    PlantFile(folders.commonAppData + L"settings.xml", "<settings/>\r\n");
    PlantFile(folders.commonAppData + L"Installation\\Statistics.dll", "statistics\r\n");
    PlantFile(folders.appData + L"user.xml", "<user/>\r\n");
    PlantFile(folders.commonCompany + L"license.dat", "license\r\n");
    // Unlike the target's, this file sits directly in the company folder, so only that folder is
    // listed after it.
    PlantFile(folders.userCompany + L"prefs.ini", "[prefs]\r\n");
    PlantShortcuts(p, folders, executable);
    std::vector<std::wstring>& files = p.foundFiles;
    Append(files, folders.programFiles, {L"Main\\main.dat", L"Main\\", L"readme.txt", L"Velk PDF 6.exe", L""});
    Append(files, folders.commonAppData, {L"Installation\\Statistics.dll", L"Installation\\", L"settings.xml", L""});
    Append(files, folders.appData, {L"user.xml", L""});
    Append(files, folders.startMenu, {L"Uninstall or Modify Velk PDF 6.lnk", L"Velk PDF 6.lnk", L""});
    Append(files, folders.commonCompany, {L"license.dat", L""});
    Append(files, folders.userCompany, {L"prefs.ini", L""});
    files.push_back(folders.desktopShortcut);
    files.push_back(folders.quickLaunchShortcut);

    const std::wstring software = L"Software\\" + name;
    Key(p, HKEY_CURRENT_USER, software);
    Key(p, HKEY_CURRENT_USER, software + L"\\Recent");
    PlantStringValue(HKEY_CURRENT_USER, software + L"\\Recent", L"File1", L"C:\\Documents\\letter.pdf");
    Key(p, HKEY_LOCAL_MACHINE, software);
    PlantStringValue(HKEY_LOCAL_MACHINE, software, L"InstallPath", folders.programFiles);
    Key(p, HKEY_USERS, L".DEFAULT\\" + software);
    PlantUninstallKeyAndFileAssociation(p, definition.UninstallKey, executable, L"Oska.VelkPdf.6");
    // Only the first class id and the first type library id are planted for the sibling.
    const std::wstring class0 = kClsidRoot + definition.ComClassIds.front();
    Key(p, HKEY_LOCAL_MACHINE, class0);
    PlantStringValue(HKEY_LOCAL_MACHINE, class0, L"", name + L" Document");
    const std::wstring typeLib = kTypeLibRoot + definition.TypeLibIds.front();
    Key(p, HKEY_LOCAL_MACHINE, typeLib);
    Key(p, HKEY_LOCAL_MACHINE, typeLib + L"\\1.0");
    PlantStringValue(HKEY_LOCAL_MACHINE, typeLib + L"\\1.0", L"", name + L" Type Library");

    std::vector<std::wstring> gathered = {
        kHkcu + software,
        kHkcu + software + L"\\Recent",
        kHklm + software,
        kHku + (L".DEFAULT\\" + software),
        kHklm + class0 + L"\\=" + Quoted(name + L" Document"),
        kHklm + typeLib + L"\\1.0\\=" + Quoted(name + L" Type Library"),
        kHklm + definition.UninstallKey,
    };
    // Reversed as for the target, so the uninstall key comes first.
    p.foundRegistryEntries.assign(gathered.rbegin(), gathered.rend());
}

// Plants lookalikes that a search must not treat as the target's.
void FixtureMachine::PlantDecoys()
{
    // Names that begin like the target's, and COM classes that are not the target's.
    const std::wstring decoyFolder = ShellFolder(CSIDL_COMMON_APPDATA) + L"\\Velk PDF 70\\";
    PlantFile(decoyFolder + L"data.bin", "decoy\r\n");
    m_decoyFiles = {decoyFolder + L"data.bin", decoyFolder};
    const std::wstring pro = L"Software\\Velk PDF 7 Pro";
    // PlantStringValue creates the key when it is missing, so no separate key planting is needed.
    PlantStringValue(HKEY_CURRENT_USER, pro, L"Language", L"en");
    PlantStringValue(HKEY_LOCAL_MACHINE, pro, L"InstallPath", L"C:\\Program Files\\Velk PDF 7 Pro\\");
    // A class that mentions nothing of the product, and one that is not the product's but names it.
    const std::wstring unrelated = std::wstring(kClsidRoot) + L"{5E7D1A10-0000-4A00-9000-00000000DEC0}";
    PlantStringValue(HKEY_LOCAL_MACHINE, unrelated, L"", L"Unrelated Class");
    const std::wstring foreign = std::wstring(kClsidRoot) + L"{5E7D1A10-0000-4A00-9000-00000000DEC1}";
    PlantStringValue(HKEY_LOCAL_MACHINE, foreign, L"", L"Plug-in for Velk PDF 7");
    // The four decoy keys are recorded for tests to check that they survive.
    m_decoyKeys = {RegistryKey(HKEY_CURRENT_USER, pro), RegistryKey(HKEY_LOCAL_MACHINE, pro),
                   RegistryKey(HKEY_LOCAL_MACHINE, unrelated), RegistryKey(HKEY_LOCAL_MACHINE, foreign)};
}

}  // namespace VelkFixture
