// A product tree whose paths run past MAX_PATH: the search lists all of it and Remove deletes all of it,
// reporting what it cannot delete by its own full path.
//
// Wine has no MAX_PATH limit: plain paths reach this deep there too. On Windows only the "\\?\" form
// does, which the paths the tool is given are turned into for its calls.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/win_handles.h"
#include "removal_tool/product_paths.h"
#include "removal_tool/tests/finder_recorder.h"

namespace {

const int kLevels = 10;

std::wstring Extended(const std::wstring& path)
{
    return L"\\\\?\\" + path;
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(Extended(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFile(const std::wstring& path)
{
    const Common::UniqueHandle file(
        ::CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_NE(INVALID_HANDLE_VALUE, file.Get()) << "cannot write " << path;
    DWORD written = 0;
    ::WriteFile(file.Get(), "data", 4, &written, nullptr);
}

TEST(LongPaths, AreListedAndDeletedInFullAndReportedByTheirFullPaths)
{
    // Program Files\Velk PDF 7\level-00-...\level-01-...\ ... with a file in each folder and one more,
    // held open without sharing, in the deepest.
    const std::wstring product = RemovalTool::GetProgramFilesFolder<VelkPdf7>();
    ASSERT_FALSE(product.empty());
    ASSERT_TRUE(::CreateDirectoryW(product.c_str(), nullptr));
    std::vector<std::wstring> folders = {product};
    std::vector<std::wstring> files;
    std::wstring folder = product;
    for (int level = 0; level < kLevels; ++level)
    {
        folder += L"level-" + std::to_wstring(level) + L"-abcdefghijklmnopqrstuvwxyz\\";
        ASSERT_TRUE(::CreateDirectoryW(Extended(folder).c_str(), nullptr)) << "cannot make " << folder;
        folders.push_back(folder);
        files.push_back(folder + L"file.txt");
        WriteFile(files.back());
    }
    const std::wstring held = folder + L"held.txt";
    WriteFile(held);
    ASSERT_GT(held.size(), 300u);
    Common::UniqueHandle holder(
        ::CreateFileW(Extended(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(INVALID_HANDLE_VALUE, holder.Get());

    FinderRecorder recorder;
    RemovalTool::ProductFinderRef finder = recorder.Create(VelkPdf7);
    finder->Search();
    std::vector<std::wstring> found = FoundLists(*finder).files;
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(product, found.back());
    std::vector<std::wstring> expected = folders;
    expected.insert(expected.end(), files.begin(), files.end());
    expected.push_back(held);
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(expected, found);

    finder->Remove();
    holder.Close();
    ASSERT_EQ(1u, recorder.failedDeletions.size());
    RemovalTool::FailedDeletions expectedFailures = {{held, ERROR_SHARING_VIOLATION}};
    for (const std::wstring& f : folders)
        expectedFailures[f] = ERROR_DIR_NOT_EMPTY;
    EXPECT_EQ(expectedFailures, recorder.failedDeletions.front());
    for (const std::wstring& file : files)
        EXPECT_FALSE(Exists(file)) << file;
    EXPECT_TRUE(Exists(held));
}

}  // namespace
