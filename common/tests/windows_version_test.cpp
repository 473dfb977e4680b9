/*
 * Checks WindowsVersion's classification by handing it Answers, a query object that fills the
 * record from a scripted Machine and notes the size field of each call. Each case names the
 * expected code and how many queries detection should make, so both the table lookup and the
 * decision to ask again with the extended record are covered. The last test runs the real
 * detection on the current machine and checks only a range of codes.
 */
#include "common/windows_version.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// What GetVersionExW would answer on one machine.
struct Machine
{
    DWORD platform;
    DWORD major;
    DWORD minor;
    BYTE productType;  // filled only for the extended record
    // Make the first query, or any later one, report failure without filling the record.
    bool failFirst;
    bool failSecond;
};

struct Answers
{
    Machine machine;
    int calls = 0;
    DWORD sizes[4] = {};

    // Writes the product type only when the extended size was asked for, so a first pass with the
    // basic record always sees the zero product type and reads as a workstation.
    BOOL operator()(OSVERSIONINFOEXW& record)
    {
        const bool first = calls == 0;
        if (calls < 4)
            sizes[calls] = record.dwOSVersionInfoSize;
        ++calls;
        if ((first && machine.failFirst) || (!first && machine.failSecond))
            return FALSE;
        record.dwPlatformId = machine.platform;
        record.dwMajorVersion = machine.major;
        record.dwMinorVersion = machine.minor;
        if (record.dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW))
            record.wProductType = machine.productType;
        return TRUE;
    }
};

const DWORD kNt = VER_PLATFORM_WIN32_NT;
const DWORD k9x = VER_PLATFORM_WIN32_WINDOWS;
const BYTE kWorkstation = VER_NT_WORKSTATION;
const BYTE kServer = VER_NT_SERVER;
const BYTE kDomainController = VER_NT_DOMAIN_CONTROLLER;

struct Case
{
    Machine machine;
    WindowsVersionCode expected;
    int expectedCalls;
};

// Rows give platform, version, product type, failure flags, expected code and query count; a
// second query comes only when the first pass lands above WindowsNT4. Example: NT 6.1 server first
// reads as Windows7, then the extended pass finds VER_NT_SERVER and gives WindowsServer2008R2;
// when that second query fails, Windows7 stays.
const Case kCases[] = {
    {{kNt, 6, 1, kWorkstation, false, false}, Windows7, 2},
    {{kNt, 6, 1, kServer, false, false}, WindowsServer2008R2, 2},
    {{kNt, 4, 0, kServer, false, false}, WindowsNT4, 1},  // no second pass below 5.0
    {{kNt, 3, 51, kServer, false, false}, WindowsNT351, 1},
    {{kNt, 5, 0, kWorkstation, false, false}, Windows2000, 2},
    {{kNt, 5, 0, kDomainController, false, false}, Windows2000Server, 2},
    {{kNt, 5, 1, kWorkstation, false, false}, WindowsXP, 2},
    {{kNt, 5, 2, kWorkstation, false, false}, WindowsXP64, 2},
    {{kNt, 5, 2, kServer, false, false}, WindowsServer2003, 2},
    {{kNt, 6, 0, kWorkstation, false, false}, WindowsVista, 2},
    {{kNt, 6, 0, kServer, false, false}, WindowsServer2008, 2},
    {{kNt, 6, 2, kWorkstation, false, false}, Windows8, 2},
    {{kNt, 6, 3, kWorkstation, false, false}, WindowsNewer, 2},
    {{kNt, 10, 0, kWorkstation, false, false}, WindowsNewer, 2},
    {{kNt, 6, 2, kServer, false, false}, WindowsNewer, 2},         // the server table ends at 6.1
    {{kNt, 5, 3, kWorkstation, false, false}, WindowsUnknown, 1},  // between two rows
    {{kNt, 2, 0, kWorkstation, false, false}, WindowsUnknown, 1},  // below every row
    {{k9x, 4, 0, 0, false, false}, Windows95, 1},
    {{k9x, 4, 10, 0, false, false}, Windows98, 1},
    {{k9x, 4, 90, 0, false, false}, WindowsMe, 1},
    {{k9x, 4, 3, 0, false, false}, WindowsUnknown, 1},
    {{0, 6, 1, 0, false, false}, WindowsUnknown, 1},  // Win32s
    {{3, 6, 1, 0, false, false}, WindowsUnknown, 1},
    {{kNt, 6, 1, kServer, true, false}, WindowsUnknown, 1},  // first call fails: no second
    {{kNt, 6, 1, kServer, false, true}, Windows7, 2},        // second fails: the first pass stays
};

}  // namespace

TEST(WindowsVersion, ClassifiesRecordedAnswers)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "platform " << c.machine.platform << ", " << c.machine.major << "."
                                        << c.machine.minor << ", product type " << int(c.machine.productType));
        Answers answers;
        answers.machine = c.machine;
        // std::ref has detection call this Answers object rather than a copy, so its counters can
        // be read afterwards.
        const Common::WindowsVersion version(std::ref(answers));
        EXPECT_EQ(c.expected, version.GetCode());
        ASSERT_EQ(c.expectedCalls, answers.calls);
        // Every detection starts with the basic record size, whatever the machine.
        EXPECT_EQ(sizeof(OSVERSIONINFOW), answers.sizes[0]);
        if (c.expectedCalls == 2)
        {
            EXPECT_EQ(sizeof(OSVERSIONINFOEXW), answers.sizes[1]);
        }
    }
}

TEST(WindowsVersion, DetectsThisMachine)
{
    // Wine answers like a recent NT workstation: Windows 7 or later.
    const Common::WindowsVersion version;
    // Only the range is checked, since the exact code depends on the machine running the test.
    EXPECT_GE(version.GetCode(), Windows7);
    EXPECT_LE(version.GetCode(), WindowsNewer);
}
