// What the deletion walk reports: only what is still there, each with the error that kept it. An entry
// gone, or whose deletion is already pending, counts as deleted; a folder whose listing failed is
// reported with the listing's error; a system that refuses the POSIX disposition, however it says so,
// gets the plain one, and its plain files go in one request each.
//
// Wine neither refuses an open of an entry whose deletion is pending, nor fails a listing on demand,
// nor refuses the POSIX disposition but in one way, nor takes it: the file systems below say so where it
// does not, and make the POSIX disposition of what it has (posix_accepting_file_system.h).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "removal_tool/folders.h"
#include "removal_tool/tests/posix_accepting_file_system.h"
#include "removal_tool/tests/posix_refusing_file_system.h"
#include "removal_tool/tests/temp_folder_test.h"

using namespace RemovalTool;
using namespace RemovalToolTests;

namespace {

const NTSTATUS kStatusDeletePending = static_cast<NTSTATUS>(0xC0000056);

// Something else acting on the entries of one folder while the walk deletes it, each named entry in its
// own way. The gone entries are removed right after the folder's listing; the vanishing files are
// deleted by someone else right as the walk opens them, which it is then told with the given error; the
// pending folders are already on their way out when the walk deletes them; a failing listing fails
// with its error before any entry. The requests it meddles with go to the base file system: the
// machine's, or one that differs from it in the dispositions alone; the others are the machine's.
class Meddler : public FileSystemApi
{
public:
    explicit Meddler(const std::wstring& folder, const FileSystemApi& base = SystemFileSystem())
        : m_folder(folder), m_base(base)
    {
    }

    std::set<std::wstring> gone, pending;
    std::map<std::wstring, DWORD> vanishing, failingListing;

    DWORD OpenEntry(HANDLE parent, const std::wstring& name, bool folder, ACCESS_MASK access,
                    Common::UniqueHandle& entry) const override
    {
        if (!folder && vanishing.count(name))
            return Vanish(name);
        const DWORD error = m_base.OpenEntry(parent, name, folder, access, entry);
        if (error == ERROR_SUCCESS)
            m_names[entry.Get()] = name;
        return error;
    }

    DWORD DeleteOnClose(HANDLE parent, const std::wstring& name) const override
    {
        return vanishing.count(name) ? Vanish(name) : m_base.DeleteOnClose(parent, name);
    }

    DWORD ListEntries(HANDLE folder, FolderEntries& entries) const override
    {
        const auto failing = failingListing.find(NameOf(folder));
        if (failing != failingListing.end())
            return failing->second;
        const DWORD error = m_base.ListEntries(folder, entries);
        for (const FolderEntry& entry : entries)
        {
            if (gone.count(entry.name))
                Remove(entry.name);
        }
        return error;
    }

    NTSTATUS SetDisposition(HANDLE entry, bool posix) const override
    {
        const NTSTATUS status = m_base.SetDisposition(entry, posix);
        return NT_SUCCESS(status) && pending.count(NameOf(entry)) ? kStatusDeletePending : status;
    }

private:
    DWORD Vanish(const std::wstring& name) const
    {
        Remove(name);
        return vanishing.at(name);
    }

    void Remove(const std::wstring& name) const
    {
        const std::wstring path = m_folder + name;
        if (!::DeleteFileW(path.c_str()))
            ::RemoveDirectoryW(path.c_str());
    }

    std::wstring NameOf(HANDLE handle) const
    {
        const auto name = m_names.find(handle);
        return name != m_names.end() ? name->second : std::wstring();
    }

    std::wstring m_folder;
    const FileSystemApi& m_base;
    mutable std::map<HANDLE, std::wstring> m_names;  // the name each handle was last opened for
};

class DeletionFailures : public TempFolderTest
{
};

// On the machine's file system, and on one with the POSIX disposition, where the walk learns of a
// pending deletion from that disposition's answer and opens every file it deletes.
TEST_F(DeletionFailures, AnEntryAlreadyGoneCountsAsDeleted)
{
    struct Case
    {
        const char* what;
        const wchar_t* entry;  // below F
        void (*meddle)(Meddler&);
    };
    const Case cases[] = {
        {"a file gone between listing and open", L"gone.txt", [](Meddler& m) { m.gone.insert(L"gone.txt"); }},
        {"a folder gone between listing and open", L"gone\\", [](Meddler& m) { m.gone.insert(L"gone"); }},
        {"a file not found", L"a.txt", [](Meddler& m) { m.vanishing[L"a.txt"] = ERROR_FILE_NOT_FOUND; }},
        {"a file whose path is not found", L"a.txt", [](Meddler& m) { m.vanishing[L"a.txt"] = ERROR_PATH_NOT_FOUND; }},
        {"a file whose deletion is pending", L"a.txt",
         [](Meddler& m) { m.vanishing[L"a.txt"] = ERROR_DELETE_PENDING; }},
        {"a folder whose deletion is pending", L"S\\", [](Meddler& m) { m.pending.insert(L"S"); }},
    };
    const PosixAcceptingFileSystem withPosix;
    const NamedFileSystem fileSystems[] = {
        {"the machine's file system", &SystemFileSystem()},
        {"with the POSIX disposition", &withPosix},
    };
    for (const NamedFileSystem& fileSystem : fileSystems)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(fileSystem.name) + ": " + c.what);
            const std::wstring f = Make(L"F\\");
            Make(L"F\\first.txt");
            Make(std::wstring(L"F\\") + c.entry);
            Make(L"F\\last.txt");
            Meddler meddler(f, *fileSystem.files);
            c.meddle(meddler);

            FailedDeletions failed;
            DeleteFolderRecursive(f, failed, meddler);
            EXPECT_TRUE(failed.empty()) << failed.size() << " recorded, the first " << failed.begin()->first << " "
                                        << failed.begin()->second;
            EXPECT_FALSE(PathExists(f));
        }
    }
    EXPECT_TRUE(withPosix.Lingering().empty());
}

TEST_F(DeletionFailures, AFolderWhoseListingFailedIsRecordedWithTheListingsError)
{
    const std::wstring f = Make(L"F\\");
    const std::wstring unlisted = Make(L"F\\Unlisted\\");
    const std::wstring inside = Make(L"F\\Unlisted\\inside.txt");
    Meddler meddler(f);
    meddler.failingListing[L"Unlisted"] = ERROR_UNEXP_NET_ERR;

    FailedDeletions failed;
    DeleteFolderRecursive(f, failed, meddler);
    EXPECT_EQ((FailedDeletions{{unlisted, ERROR_UNEXP_NET_ERR}, {f, ERROR_DIR_NOT_EMPTY}}), failed);
    EXPECT_TRUE(PathExists(inside));
}

// Every way a system says it has no POSIX disposition gets the plain one; from then on a plain file
// goes in one request, while folders and links are still opened and deleted through their handles.
TEST_F(DeletionFailures, ASystemWithoutThePosixDispositionGetsThePlainOne)
{
    const NTSTATUS refusals[] = {
        static_cast<NTSTATUS>(0xC0000003),  // STATUS_INVALID_INFO_CLASS
        static_cast<NTSTATUS>(0xC0000002),  // STATUS_NOT_IMPLEMENTED
        static_cast<NTSTATUS>(0xC000000D),  // STATUS_INVALID_PARAMETER
        static_cast<NTSTATUS>(0xC00000BB),  // STATUS_NOT_SUPPORTED
        static_cast<NTSTATUS>(0xC0000010),  // STATUS_INVALID_DEVICE_REQUEST
    };
    for (const NTSTATUS refusal : refusals)
    {
        SCOPED_TRACE(testing::Message() << std::hex << "refused with " << static_cast<unsigned long>(refusal));
        // In name order: a.txt first, which tells the walk of the refusal; link.txt is a file its listing
        // shows as a link.
        const std::wstring f = Make(L"F\\");
        for (const wchar_t* entry : {L"F\\a.txt", L"F\\b.txt", L"F\\link.txt", L"F\\s\\", L"F\\s\\d.txt", L"F\\s\\t\\"})
            Make(entry);
        PosixRefusingFileSystem files(refusal);
        files.listedAsLinks.insert(L"link.txt");

        FailedDeletions failed;
        DeleteFolderRecursive(f, failed, files);
        EXPECT_TRUE(failed.empty()) << failed.size() << " recorded, the first with " << failed.begin()->second;
        EXPECT_FALSE(PathExists(f));
        EXPECT_EQ(1, files.posixRequests);
        EXPECT_EQ((std::vector<std::wstring>{L"b.txt", L"d.txt"}), files.deletedOnClose);
    }
}

}  // namespace
