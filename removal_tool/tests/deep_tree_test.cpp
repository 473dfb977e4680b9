// A tree deeper than the thread's stack would allow a walk that recursed once a folder level: listed and
// deleted in full all the same.
//
// Wine gives every thread at least 1 MiB of stack, whatever it asks for, and a folder's unix path on
// Wine must stay within 4,096 bytes for its deletion: so the tree is a few hundred levels deep, and the
// walks run on a thread that has taken all but a small part of its stack before it starts them.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "common/win_handles.h"
#include "removal_tool/folders.h"
#include "removal_tool/tests/temp_folder_test.h"

using namespace RemovalTool;
using namespace RemovalToolTests;

namespace {

const int kLevels = 400;
// What the walks get of the stack: a few hundred bytes a level would need many times this.
const size_t kStackLeft = 64 * 1024;

struct StackCall
{
    size_t left;
    std::function<void()> call;
    bool returned;
};

DWORD WINAPI CallOnStackLeft(LPVOID parameter)
{
    StackCall& stackCall = *static_cast<StackCall*>(parameter);
    // The bottom of this thread's stack is the start of the region it was reserved as.
    MEMORY_BASIC_INFORMATION stack = {};
    if (::VirtualQuery(&stack, &stack, sizeof(stack)) == 0)
        return 1;
    const size_t free = reinterpret_cast<ULONG_PTR>(&stack) - reinterpret_cast<ULONG_PTR>(stack.AllocationBase);
    if (free <= stackCall.left)
        return 1;
    volatile char* taken = static_cast<char*>(__builtin_alloca(free - stackCall.left));
    taken[0] = 0;
    stackCall.call();
    stackCall.returned = true;
    return taken[0];
}

// Runs the call on a thread of its own with no more than left bytes of stack free for it; true when the
// call returned. A stack overflow ends the thread (on Wine quietly) before it does.
bool RunWithStackLeft(size_t left, const std::function<void()>& call)
{
    StackCall stackCall = {left, call, false};
    const Common::UniqueHandle thread(::CreateThread(nullptr, 0, CallOnStackLeft, &stackCall, 0, nullptr));
    return thread.IsValid() && ::WaitForSingleObject(thread.Get(), INFINITE) == WAIT_OBJECT_0 && stackCall.returned;
}

class DeepTree : public TempFolderTest
{
};

TEST_F(DeepTree, IsListedAndDeletedInFullOnASmallStack)
{
    // Deep\d\d\...\d\file.txt, made through "\\?\" paths, which have no MAX_PATH limit on Windows.
    const std::wstring root = Make(L"Deep\\");
    std::wstring folder = root;
    for (int level = 0; level < kLevels; ++level)
    {
        folder += L"d\\";
        ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr)) << "level " << level;
    }
    ASSERT_NO_FATAL_FAILURE(WriteFile(L"\\\\?\\" + folder + L"file.txt"));

    FoundFiles found;
    ASSERT_TRUE(RunWithStackLeft(kStackLeft, [&] { CollectFolderRecursive(root, found); }))
        << "the listing did not return";
    // The file, then each folder after what is in it, up to the folder given.
    ASSERT_EQ(size_t(kLevels + 2), found.size());
    EXPECT_EQ(folder + L"file.txt", found.front());
    for (int level = 0; level <= kLevels; ++level)
        EXPECT_EQ(folder.substr(0, root.size() + 2 * (kLevels - level)), found[1 + level]);

    FailedDeletions failed;
    ASSERT_TRUE(RunWithStackLeft(kStackLeft, [&] { DeleteFolderRecursive(root, failed); }))
        << "the deletion did not return";
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(PathExists(root));
}

}  // namespace
