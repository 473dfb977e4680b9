/*
 * Turns a planted fixture machine into a flat list of expectations and records them in a
 * tab-separated UTF-8 manifest. Mismatches later checks each one against the live machine.
 * ExpectationsOf runs in the host process that keeps the machine alive, and WriteManifest stores
 * the list. ReadManifest and Mismatches run in a separate probe process that has only the file to
 * work from. Registry roots travel as names rather than HKEY values, so the probe maps each name
 * back through the same table.
 */
#include "app/tests/e2e/machine_manifest.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace E2e {
namespace {

// Pairs a predefined root handle with the name the manifest stores for it.
struct RootName
{
    HKEY root;
    const wchar_t* name;
};

// Only these four roots can be written or read back. A key under any other root makes NameOf throw
// while the manifest is built, and an unknown name makes RootOf throw during the probe.
const RootName kRoots[] = {
    {HKEY_CLASSES_ROOT, L"HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, L"HKEY_USERS"},
};

std::wstring NameOf(HKEY root)
{
    for (const RootName& r : kRoots)
        if (r.root == root)
            return r.name;
    throw std::runtime_error("manifest: a registry root without a name");
}

HKEY RootOf(const std::wstring& name)
{
    for (const RootName& r : kRoots)
        if (name == r.name)
            return r.root;
    throw std::runtime_error("manifest: an unknown registry root");
}

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // Uses the usual two calls: the first, with no buffer, returns the byte count, and the second
    // fills a string of exactly that size. The early return for empty text is needed because a
    // zero-length input makes the call fail instead of giving 0.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    // Mirrors Utf8, first sizing the wide string and then filling it.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &out[0], size);
    return out;
}

// The second field defaults to empty for kinds that carry one value, such as a file path or a
// process name.
Expectation Make(bool gone, const wchar_t* kind, const std::wstring& first, const std::wstring& second = L"")
{
    Expectation e;
    e.gone = gone;
    e.kind = kind;
    e.first = first;
    e.second = second;
    return e;
}

bool Contains(const std::vector<std::wstring>& list, const std::wstring& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::wstring Describe(const Expectation& e)
{
    // A key joins root and subkey with a backslash, for example "key
    // HKEY_CURRENT_USER\Software\X". A module joins its two codes with a space: "module {upgrade}
    // {product}".
    std::wstring text = e.kind + L" " + e.first;
    if (!e.second.empty())
        text += (e.kind == L"key" ? L"\\" : L" ") + e.second;
    return text;
}

}  // namespace

std::vector<Expectation> ExpectationsOf(const VelkFixture::FixtureMachine& machine)
{
    const VelkFixture::PlantedProduct& target = machine.Target();
    const VelkFixture::PlantedProduct& sibling = machine.Sibling();

    // Target files a removal may leave behind and report: the locked file, the link (where this Wine
    // cannot delete it) with the folders above them; and the Start-menu folder's file that is not the
    // product's, with that folder.
    std::vector<std::wstring> mayStay = {machine.LockedFile(), machine.TrapLink() + L"\\",
                                         machine.UnrelatedStartMenuFile()};
    // The folders above the locked file and the trap link are also allowed to stay, because a
    // folder that still holds a file cannot be removed.
    mayStay.insert(mayStay.end(), machine.LockedFileFolders().begin(), machine.LockedFileFolders().end());
    mayStay.insert(mayStay.end(), machine.TrapLinkFolders().begin(), machine.TrapLinkFolders().end());
    const std::wstring& unrelated = machine.UnrelatedStartMenuFile();
    // Keeps everything up to and including the last backslash, so "C:\S\P\x.lnk" gives the folder
    // "C:\S\P\". A path with no backslash gives npos + 1 = 0, and so an empty string.
    mayStay.push_back(unrelated.substr(0, unrelated.rfind(L'\\') + 1));

    std::vector<Expectation> list;
    for (const VelkFixture::PlantedModule& module : target.modules)
        list.push_back(Make(true, L"module", module.upgradeCode, module.productCode));
    list.push_back(Make(true, L"process", target.processName));
    // A target file that may stay gets no expectation at all, so the probe accepts it both present
    // and absent.
    for (const std::wstring& file : target.foundFiles)
        if (!Contains(mayStay, file))
            list.push_back(Make(true, L"file", file));
    // Shortcuts are not filtered against mayStay, so each one must be gone after the removal.
    for (const std::wstring& shortcut : target.shortcuts)
        list.push_back(Make(true, L"file", shortcut));
    for (const VelkFixture::RegistryKey& key : target.keys)
        list.push_back(Make(true, L"key", NameOf(key.first), key.second));

    // From here every expectation is "kept": the sibling product, the decoys, the precious file
    // and the unrelated Start-menu file must all survive the removal.
    for (const VelkFixture::PlantedModule& module : sibling.modules)
        list.push_back(Make(false, L"module", module.upgradeCode, module.productCode));
    list.push_back(Make(false, L"process", sibling.processName));
    for (const std::wstring& file : sibling.foundFiles)
        list.push_back(Make(false, L"file", file));
    for (const VelkFixture::RegistryKey& key : sibling.keys)
        list.push_back(Make(false, L"key", NameOf(key.first), key.second));
    for (const std::wstring& file : machine.DecoyFiles())
        list.push_back(Make(false, L"file", file));
    for (const VelkFixture::RegistryKey& key : machine.DecoyKeys())
        list.push_back(Make(false, L"key", NameOf(key.first), key.second));
    list.push_back(Make(false, L"file", machine.PreciousFile()));
    list.push_back(Make(false, L"file", machine.UnrelatedStartMenuFile()));
    return list;
}

void WriteManifest(const std::wstring& path, const std::vector<Expectation>& expectations)
{
    std::ostringstream out;
    // Writes every line with four columns, even when the fourth is empty, so each line keeps the
    // same shape.
    for (const Expectation& e : expectations)
        out << (e.gone ? "gone" : "kept") << '\t' << Utf8(e.kind) << '\t' << Utf8(e.first) << '\t' << Utf8(e.second)
            << '\n';
    // Written whole under another name, then moved into place: a reader never sees half a file.
    const std::wstring part = path + L".part";
    {
        // The file is opened in binary mode so the '\n' line ends are written without CR.
        std::ofstream file(part.c_str(), std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush())
            throw std::runtime_error("manifest: cannot write the file");
    }
    if (!MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        throw std::runtime_error("manifest: cannot move the file into place");
}

std::vector<Expectation> ReadManifest(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file)
        throw std::runtime_error("manifest: cannot read the file");
    std::vector<Expectation> list;
    std::string line;
    while (std::getline(file, line))
    {
        if (line.empty())
            continue;
        std::vector<std::string> fields;
        std::istringstream columns(line);
        std::string field;
        while (std::getline(columns, field, '\t'))
            fields.push_back(field);
        // Pads missing fields with empty strings and drops extra ones. This matters because
        // getline reports no final field after a trailing tab, so "kept\tfile\tC:\x\t" yields only
        // three fields.
        fields.resize(4);
        Expectation e;
        // Only the exact word "gone" sets gone; any other text reads back as an expectation to
        // keep.
        e.gone = fields[0] == "gone";
        e.kind = Wide(fields[1]);
        e.first = Wide(fields[2]);
        e.second = Wide(fields[3]);
        list.push_back(e);
    }
    // An empty manifest throws instead of returning no expectations, since an empty list would let
    // every probe pass.
    if (list.empty())
        throw std::runtime_error("manifest: the file is empty");
    return list;
}

std::vector<std::wstring> Mismatches(const std::vector<Expectation>& expectations, bool afterRemoval)
{
    std::vector<std::wstring> found;
    for (const Expectation& e : expectations)
    {
        bool present = false;
        // Each kind defines presence its own way. A module counts as present only while its
        // upgrade code still maps to the recorded product code, and a process counts while at
        // least one instance runs.
        if (e.kind == L"file")
            present = VelkFixture::PathExists(e.first);
        else if (e.kind == L"key")
            present = VelkFixture::KeyExists(RootOf(e.first), e.second);
        else if (e.kind == L"module")
            present = VelkFixture::RelatedProductCode(e.first) == e.second;
        else if (e.kind == L"process")
            present = VelkFixture::CountProcesses(e.first) > 0;
        else
            throw std::runtime_error("manifest: an unknown kind of expectation");
        // Before removal every entry must be present. After removal only "gone" entries must be
        // absent, for example gone=true with afterRemoval=true gives wanted=false, so a file that
        // still exists is reported as "still there".
        const bool wanted = !(afterRemoval && e.gone);
        if (present != wanted)
            found.push_back((wanted ? L"missing: " : L"still there: ") + Describe(e));
    }
    return found;
}

}  // namespace E2e
