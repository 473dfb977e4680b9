#include "removal_tool/folders.h"

#include "common/win_handles.h"
#include "removal_tool/long_path.h"
#include "removal_tool/tests/posix_accepting_file_system.h"
#include "removal_tool/tests/posix_refusing_file_system.h"
#include "removal_tool/tests/system_test_data.h"
#include "removal_tool/tests/temp_folder_test.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace RemovalTool;
using namespace RemovalToolTests;

namespace {

bool IsReparsePoint(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

class FoldersTest : public TempFolderTest
{
};

TEST_F(FoldersTest, ListsEachFolderAfterItsContents)
{
    const std::wstring f = Make(L"F\\");
    const std::wstring a = Make(L"F\\A.txt");
    const std::wstring s = Make(L"F\\S\\");
    const std::wstring b = Make(L"F\\S\\B.txt");

    FoundFiles found;
    CollectFolderRecursive(f, found);

    ASSERT_EQ(4u, found.size());
    EXPECT_EQ(f, found.back());
    const auto subfolder = std::find(found.begin(), found.end(), s);
    ASSERT_NE(found.end(), subfolder);
    ASSERT_NE(found.begin(), subfolder);
    EXPECT_EQ(b, *(subfolder - 1)) << "a folder's files come right before it";
    EXPECT_NE(found.end(), std::find(found.begin(), found.end(), a));
}

TEST_F(FoldersTest, AnEmptyFolderIsListedAloneAndDeletedWithoutFailures)
{
    const std::wstring empty = Make(L"Empty\\");
    FoundFiles found;
    CollectFolderRecursive(empty, found);
    EXPECT_EQ(FoundFiles{empty}, found);

    FailedDeletions failed;
    DeleteFolderRecursive(empty, failed);
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(PathExists(empty));
}

// An empty path is what a folder builder gives when the shell cannot name the folder; "*" alone would
// list the current folder.
TEST_F(FoldersTest, AnEmptyPathTouchesNothing)
{
    const std::wstring current = Make(L"Current\\");
    const std::wstring file = Make(L"Current\\file.txt");
    wchar_t previous[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW(current.c_str()));

    FailedDeletions failed;
    DeleteFolderRecursive(L"", failed);
    FoundFiles found;
    CollectFolderRecursive(L"", found);

    ::SetCurrentDirectoryW(previous);
    EXPECT_TRUE(PathExists(file));
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(found.empty());
}

// Hidden and system files and folders go like any other: no attribute stands in the way but read-only.
TEST_F(FoldersTest, DeletesATreeCompletely)
{
    const std::wstring f = Make(L"F\\");
    Make(L"F\\A.txt");
    const std::wstring hidden = Make(L"F\\hidden.txt");
    const std::wstring s = Make(L"F\\S\\");
    Make(L"F\\S\\T\\");
    const std::wstring system = Make(L"F\\S\\T\\B.txt");
    ASSERT_TRUE(::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(::SetFileAttributesW(system.c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(::SetFileAttributesW(s.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

    FailedDeletions failed;
    DeleteFolderRecursive(f, failed);
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(PathExists(f));
}

// The same failures on the machine's file system, on one without the POSIX disposition, where plain
// files go in one request each, and on one with it, where each deleted entry's name goes at once: on
// Windows the POSIX disposition refuses a read-only file and a folder that holds something as the plain
// one does, and neither can be asked for where the entry cannot be opened for deletion. Most Windows
// machines take the POSIX one; Wine refuses it (STATUS_NOT_IMPLEMENTED), so its file system takes the
// walk's plain branch, as the second does, and the third makes the POSIX one of what Wine has
// (posix_accepting_file_system.h).
TEST_F(FoldersTest, RecordsUndeletableFilesAndEveryFolderAboveThem)
{
    const PosixRefusingFileSystem withoutPosix;
    const PosixAcceptingFileSystem withPosix;
    const NamedFileSystem fileSystems[] = {
        {"the machine's file system", &SystemFileSystem()},
        {"without the POSIX disposition", &withoutPosix},
        {"with the POSIX disposition", &withPosix},
    };
    for (const NamedFileSystem& fileSystem : fileSystems)
    {
        SCOPED_TRACE(fileSystem.name);
        const std::wstring f = Make(L"F\\");
        const std::wstring readOnlyFolder = Make(L"F\\ReadOnly\\");
        const std::wstring readOnly = Make(L"F\\ReadOnly\\locked.txt");
        const std::wstring openFolder = Make(L"F\\Open\\");
        const std::wstring open = Make(L"F\\Open\\held.txt");
        const std::wstring deletable = Make(L"F\\Open\\free.txt");
        // A process's current folder is held without sharing deletion: its contents go, the folder stays.
        const std::wstring currentFolder = Make(L"F\\Current\\");
        const std::wstring inCurrent = Make(L"F\\Current\\inside.txt");
        ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
        Common::UniqueHandle held(::CreateFileW(open.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(INVALID_HANDLE_VALUE, held.Get());
        wchar_t previous[MAX_PATH] = {};
        ASSERT_NE(0u, ::GetCurrentDirectoryW(MAX_PATH, previous));
        ASSERT_TRUE(::SetCurrentDirectoryW(currentFolder.c_str()));

        FailedDeletions failed;
        DeleteFolderRecursive(f, failed, *fileSystem.files);
        held.Close();
        ::SetCurrentDirectoryW(previous);

        const FailedDeletions expected = {
            {readOnly, ERROR_ACCESS_DENIED},          {readOnlyFolder, ERROR_DIR_NOT_EMPTY},
            {open, ERROR_SHARING_VIOLATION},          {openFolder, ERROR_DIR_NOT_EMPTY},
            {currentFolder, ERROR_SHARING_VIOLATION}, {f, ERROR_DIR_NOT_EMPTY},
        };
        EXPECT_EQ(expected, failed);
        EXPECT_FALSE(PathExists(deletable));
        EXPECT_FALSE(PathExists(inCurrent));
        EXPECT_TRUE(PathExists(readOnly));
        ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
        FailedDeletions cleanup;
        DeleteFolderRecursive(f, cleanup);
        ASSERT_TRUE(cleanup.empty());
    }
    // "inside.txt", listed first, told the walk that the POSIX disposition is refused.
    EXPECT_EQ((std::vector<std::wstring>{L"free.txt", L"held.txt", L"locked.txt"}), withoutPosix.deletedOnClose);
    // Where it is taken, the deleted files went by it, and nothing deleted waits for a last handle.
    EXPECT_EQ(2, withPosix.posixDeletions) << "free.txt and inside.txt";
    EXPECT_TRUE(withPosix.Lingering().empty());
}

// A file that someone holds sharing deletion, as a program shares a log it writes: the POSIX disposition
// takes its name away at once, so its folder goes too, while the holder's handle stays valid. The plain
// one leaves the name until the holder closes the file, and its folder and those above it stay, each
// with ERROR_DIR_NOT_EMPTY. (The machine's file system takes the one or the other: under Wine the
// plain one, on Windows 10 mostly the POSIX one.)
TEST_F(FoldersTest, AFileHeldSharingDeletionGoesWithItsFolderWhereThePosixDispositionIsTaken)
{
    const PosixRefusingFileSystem withoutPosix;
    const PosixAcceptingFileSystem withPosix;
    struct Case
    {
        NamedFileSystem fileSystem;
        bool nameGoesAtOnce;
    };
    const Case cases[] = {
        {{"without the POSIX disposition", &withoutPosix}, false},
        {{"with the POSIX disposition", &withPosix}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fileSystem.name);
        const std::wstring f = Make(L"F\\");
        const std::wstring logs = Make(L"F\\Logs\\");
        const std::wstring log = Make(L"F\\Logs\\today.log");
        Common::UniqueHandle held(::CreateFileW(log.c_str(), GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(INVALID_HANDLE_VALUE, held.Get());

        FailedDeletions failed;
        DeleteFolderRecursive(f, failed, *c.fileSystem.files);
        DWORD written = 0;
        EXPECT_TRUE(::WriteFile(held.Get(), "more", 4, &written, nullptr)) << "the holder's handle stays valid";
        const FailedDeletions folderStays = {{logs, ERROR_DIR_NOT_EMPTY}, {f, ERROR_DIR_NOT_EMPTY}};
        EXPECT_EQ(c.nameGoesAtOnce ? FailedDeletions() : folderStays, failed);
        EXPECT_EQ(!c.nameGoesAtOnce, PathExists(f));
        EXPECT_EQ(c.nameGoesAtOnce ? 1u : 0u, withPosix.Lingering().size()) << "the file waits for its holder";
        held.Close();
        EXPECT_FALSE(PathExists(log)) << "deleted with the holder's last handle";
        EXPECT_TRUE(withPosix.Lingering().empty());
        FailedDeletions cleanup;
        DeleteFolderRecursive(f, cleanup);
        ASSERT_TRUE(cleanup.empty());
    }
}

// Someone who can write into the product's folders, acting while the walk holds one of them: before the
// walk lists it, or once it is emptied, right before its own deletion. They try to move it away, to put
// a folder from outside in its place, and to remove it.
class Intruder : public FileSystemApi
{
public:
    enum Moment
    {
        BeforeListing,
        WhenEmptied
    };

    Intruder(const std::wstring& target, Moment moment, const std::wstring& outside, const std::wstring& moved)
        : m_target(WithoutClosingBackslash(target)), m_name(m_target.substr(m_target.rfind(L'\\') + 1)),
          m_moment(moment), m_outside(outside), m_moved(moved)
    {
    }

    DWORD OpenFolder(const std::wstring& path, ACCESS_MASK access, Common::UniqueHandle& folder) const override
    {
        const DWORD error = FileSystemApi::OpenFolder(path, access, folder);
        if (path == m_target)
            m_held = folder.Get();
        return error;
    }

    DWORD OpenEntry(HANDLE parent, const std::wstring& name, bool folder, ACCESS_MASK access,
                    Common::UniqueHandle& entry) const override
    {
        const DWORD error = FileSystemApi::OpenEntry(parent, name, folder, access, entry);
        if (folder && name == m_name)
            m_held = entry.Get();
        return error;
    }

    void FolderHeld(const std::wstring& folder) const override
    {
        if (m_moment == BeforeListing && WithoutClosingBackslash(folder) == m_target)
            Act();
    }

    DWORD Delete(HANDLE entry, Disposition& disposition) const override
    {
        if (m_moment == WhenEmptied && entry == m_held)
            Act();
        return FileSystemApi::Delete(entry, disposition);
    }

    mutable int acted = 0;
    mutable DWORD moveError = 0, replaceError = 0, removeError = 0;

private:
    void Act() const
    {
        ++acted;
        moveError = ::MoveFileW(m_target.c_str(), m_moved.c_str()) ? 0 : ::GetLastError();
        replaceError = ::MoveFileW(m_outside.c_str(), m_target.c_str()) ? 0 : ::GetLastError();
        removeError = ::RemoveDirectoryW(m_target.c_str()) ? 0 : ::GetLastError();
    }

    std::wstring m_target, m_name;
    Moment m_moment;
    std::wstring m_outside, m_moved;
    mutable HANDLE m_held = nullptr;
};

// The walk holds each folder from before it lists it until it is deleted: nobody can move it, put
// another folder in its place or remove it meanwhile, so the deletions stay inside the folder given.
TEST_F(FoldersTest, AHeldFolderCanNeitherBeMovedNorReplaced)
{
    struct Case
    {
        const wchar_t* target;
        Intruder::Moment moment;
    };
    const Case cases[] = {
        {L"F\\", Intruder::BeforeListing},
        {L"F\\", Intruder::WhenEmptied},
        {L"F\\S\\", Intruder::BeforeListing},
        {L"F\\S\\", Intruder::WhenEmptied},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::wstring(c.target) + (c.moment == Intruder::BeforeListing ? L" before listing" : L" emptied"));
        const std::wstring f = Make(L"F\\");
        Make(L"F\\A.txt");
        Make(L"F\\S\\");
        Make(L"F\\S\\B.txt");
        const std::wstring outside = Make(L"Outside\\");
        const std::wstring keep = Make(L"Outside\\keep.txt");

        const Intruder intruder(m_root + c.target, c.moment, WithoutClosingBackslash(outside), m_root + L"Moved");
        FailedDeletions failed;
        DeleteFolderRecursive(f, failed, intruder);

        EXPECT_EQ(1, intruder.acted);
        EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), intruder.moveError);
        EXPECT_NE(0u, intruder.replaceError);
        EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), intruder.removeError);
        EXPECT_TRUE(failed.empty());
        EXPECT_FALSE(PathExists(f));
        EXPECT_FALSE(PathExists(m_root + L"Moved"));
        EXPECT_TRUE(PathExists(keep));
        ASSERT_TRUE(::DeleteFileW(keep.c_str()));
        ASSERT_TRUE(::RemoveDirectoryW(outside.c_str()));
    }
}

// On Windows a sub-folder can be swapped for a junction between its listing and its open: the listing
// says folder, the handle (opened as the link itself) says reparse point. Wine makes no junctions; this
// file system's handles to the named sub-folders say so instead.
class HandlesSayLink : public FileSystemApi
{
public:
    explicit HandlesSayLink(std::vector<std::wstring> names) : m_names(std::move(names)) {}

    DWORD OpenEntry(HANDLE parent, const std::wstring& name, bool folder, ACCESS_MASK access,
                    Common::UniqueHandle& entry) const override
    {
        const DWORD error = FileSystemApi::OpenEntry(parent, name, folder, access, entry);
        if (error == ERROR_SUCCESS && std::count(m_names.begin(), m_names.end(), name))
            m_links.push_back(entry.Get());
        return error;
    }

    DWORD ReadAttributes(HANDLE entry, DWORD& attributes) const override
    {
        const DWORD error = FileSystemApi::ReadAttributes(entry, attributes);
        if (std::count(m_links.begin(), m_links.end(), entry))
            attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        return error;
    }

    void FolderHeld(const std::wstring& folder) const override { entered.push_back(folder); }

    mutable std::vector<std::wstring> entered;

private:
    std::vector<std::wstring> m_names;
    mutable std::vector<HANDLE> m_links;
};

// Such a sub-folder is never entered: listed as one entry, removed as a link, which a folder that still
// holds something resists (ERROR_DIR_NOT_EMPTY), and nothing in it is touched.
TEST_F(FoldersTest, ASubFolderWhoseHandleSaysLinkIsNotEntered)
{
    const std::wstring f = Make(L"F\\");
    const std::wstring a = Make(L"F\\A.txt");
    const std::wstring full = Make(L"F\\Full\\");
    const std::wstring keep = Make(L"F\\Full\\keep.txt");
    const std::wstring empty = Make(L"F\\Empty\\");
    const HandlesSayLink files({L"Full", L"Empty"});

    FoundFiles found;
    CollectFolderRecursive(f, found, files);
    std::sort(found.begin(), found.end());
    EXPECT_EQ((FoundFiles{f, a, empty, full}), found);

    FailedDeletions failed;
    DeleteFolderRecursive(f, failed, files);
    EXPECT_EQ((FailedDeletions{{full, ERROR_DIR_NOT_EMPTY}, {f, ERROR_DIR_NOT_EMPTY}}), failed);
    EXPECT_TRUE(PathExists(keep));
    EXPECT_FALSE(PathExists(a));
    EXPECT_FALSE(PathExists(empty));
    EXPECT_EQ((std::vector<std::wstring>{f, f}), files.entered) << "entered only the folder given, once a walk";
}

// The test data holds folders with symbolic links to the folder "precious" beside them, made on the
// Linux side (relative, inside the prefix); Windows sees each link as a reparse point.
//
// Wine shows such a link as a reparse point in its parent's listing and by its path, not on a handle to
// it, and a handle to it is one to its target: deleting the link through the handle fails while the
// target holds files (so "precious" holds one) and would remove an empty target. Windows opens and
// deletes the link itself.
class FolderLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::wstring data = SystemTestData();
        ASSERT_FALSE(data.empty()) << "VELK_TEST_DATA is not set";
        m_links = data + L"links\\";
        ASSERT_TRUE(PathExists(Precious())) << "test data missing";
        for (const wchar_t* link : {L"victim\\link", L"listed\\link", L"start"})
            ASSERT_TRUE(IsReparsePoint(m_links + link)) << "missing, or not a reparse point: " << m_links + link;
    }

    std::wstring Precious() const { return m_links + L"precious\\keep.txt"; }

    std::wstring m_links;
};

TEST_F(FolderLinksTest, DeletingAFolderNeverDeletesWhatALinkInItPointsTo)
{
    const std::wstring victim = m_links + L"victim\\";
    FailedDeletions failed;
    DeleteFolderRecursive(victim, failed);

    EXPECT_TRUE(PathExists(Precious()));
    EXPECT_FALSE(PathExists(victim + L"inner.txt"));
    for (const auto& failure : failed)
        EXPECT_EQ(std::wstring::npos, failure.first.find(L"precious")) << "walked into the link";
    // The link itself is removed, or its removal fails and is recorded like any other.
    if (PathExists(victim + L"link"))
    {
        EXPECT_EQ(1u, failed.count(victim + L"link\\"));
        EXPECT_EQ(1u, failed.count(victim));
    }
    else
    {
        EXPECT_TRUE(failed.empty());
    }
}

TEST_F(FolderLinksTest, AStartFolderThatIsALinkIsNotEntered)
{
    const std::wstring start = m_links + L"start\\";
    FoundFiles found;
    CollectFolderRecursive(start, found);
    EXPECT_EQ(FoundFiles{start}, found);

    FailedDeletions failed;
    DeleteFolderRecursive(start, failed);
    EXPECT_TRUE(PathExists(Precious()));
    if (PathExists(m_links + L"start"))
    {
        EXPECT_EQ(1u, failed.count(start));
    }
}

TEST_F(FolderLinksTest, AListingShowsALinkAsOneEntry)
{
    const std::wstring listed = m_links + L"listed\\";
    FoundFiles found;
    CollectFolderRecursive(listed, found);
    std::sort(found.begin(), found.end());
    const FoundFiles expected = {listed, listed + L"inner.txt", listed + L"link\\"};
    EXPECT_EQ(expected, found);
}

}  // namespace
