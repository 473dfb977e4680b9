// A test program that crashes, to show how a crash ends under the sandbox: at once, with Wine's line for
// the exception and a backtrace in the output, instead of a crash dialog that waits for the timeout.
// CTest passes it only when that output comes (tests/CMakeLists.txt).
#include <gtest/gtest.h>

namespace {

TEST(Crash, AWriteToAddressZeroEndsTheProgram)
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    ADD_FAILURE() << "the write to address 0 did not crash";
}

}  // namespace
