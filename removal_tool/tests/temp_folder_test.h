#pragma once

// A folder of its own for each folder test, below the temporary folder, and what the test makes in it.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "common/win_handles.h"
#include "removal_tool/folders.h"
#include "removal_tool/tests/system_test_data.h"

namespace RemovalToolTests {

// Writes a small file; the path in any form CreateFileW takes ("\\?\" for one past MAX_PATH).
inline void WriteFile(const std::wstring& path)
{
    const Common::UniqueHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(INVALID_HANDLE_VALUE, file.Get()) << "cannot write the file";
    DWORD written = 0;
    ::WriteFile(file.Get(), "data", 4, &written, nullptr);
}

class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
        m_root = std::wstring(temp) + L"VelkFolderTest\\";
        RemovalTool::FailedDeletions ignored;
        if (PathExists(m_root))
            RemovalTool::DeleteFolderRecursive(m_root, ignored);
        ASSERT_TRUE(::CreateDirectoryW(m_root.c_str(), nullptr));
    }

    // Makes the folder (a path ending with a backslash) or the file below the test's folder; its path.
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

}  // namespace RemovalToolTests
