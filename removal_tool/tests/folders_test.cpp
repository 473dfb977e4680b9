#include "removal_tool/folders.h"

#include "removal_tool/tests/system_test_data.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

using namespace RemovalTool;
using namespace RemovalToolTests;

namespace
{

void WriteFile(const std::wstring& path)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    ::WriteFile(file, "data", 4, &written, nullptr);
    ::CloseHandle(file);
}

// A folder of its own for each test, below the temporary folder.
class FoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
        m_root = std::wstring(temp) + L"VelkFolderTest\\";
        FailedDeletions ignored;
        if (PathExists(m_root))
            DeleteFolderRecursive(m_root, ignored);
        ASSERT_TRUE(::CreateDirectoryW(m_root.c_str(), nullptr));
    }

    std::wstring Make(const std::wstring& relative)
    {
        const std::wstring path = m_root + relative;
        if (path.back() == L'\\')
            EXPECT_TRUE(::CreateDirectoryW(path.c_str(), nullptr));
        else
            WriteFile(path);
        return path;
    }

    std::wstring m_root;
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

TEST_F(FoldersTest, DeletesATreeCompletely)
{
    const std::wstring f = Make(L"F\\");
    Make(L"F\\A.txt");
    Make(L"F\\S\\");
    Make(L"F\\S\\T\\");
    Make(L"F\\S\\T\\B.txt");

    FailedDeletions failed;
    DeleteFolderRecursive(f, failed);
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(PathExists(f));
}

TEST_F(FoldersTest, RecordsUndeletableFilesAndEveryFolderAboveThem)
{
    const std::wstring f = Make(L"F\\");
    const std::wstring readOnlyFolder = Make(L"F\\ReadOnly\\");
    const std::wstring readOnly = Make(L"F\\ReadOnly\\locked.txt");
    const std::wstring openFolder = Make(L"F\\Open\\");
    const std::wstring open = Make(L"F\\Open\\held.txt");
    const std::wstring deletable = Make(L"F\\Open\\free.txt");
    ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    HANDLE held = ::CreateFileW(open.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    FailedDeletions failed;
    DeleteFolderRecursive(f, failed);
    ::CloseHandle(held);

    const FailedDeletions expected = {
        {readOnly, ERROR_ACCESS_DENIED}, {readOnlyFolder, ERROR_DIR_NOT_EMPTY},
        {open, ERROR_SHARING_VIOLATION}, {openFolder, ERROR_DIR_NOT_EMPTY},
        {f, ERROR_DIR_NOT_EMPTY},
    };
    EXPECT_EQ(expected, failed);
    EXPECT_FALSE(PathExists(deletable));
    EXPECT_TRUE(PathExists(readOnly));
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The test data holds folders with symbolic links to the folder "precious" beside them, made on the
// Linux side (relative, inside the prefix); Windows sees each link as a reparse point.
class FolderLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::wstring data = SystemTestData();
        ASSERT_FALSE(data.empty()) << "VELK_TEST_DATA is not set";
        m_links = data + L"links\\";
        ASSERT_TRUE(PathExists(Precious())) << "test data missing";
        ASSERT_NE(0u, ::GetFileAttributesW((m_links + L"victim\\link").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)
            << "the link does not show as a reparse point";
    }

    std::wstring Precious() const
    {
        return m_links + L"precious\\keep.txt";
    }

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
    if (PathExists(victim + L"link")) {
        EXPECT_EQ(1u, failed.count(victim + L"link\\"));
        EXPECT_EQ(1u, failed.count(victim));
    } else {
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
    if (PathExists(m_links + L"start")) {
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

} // namespace
