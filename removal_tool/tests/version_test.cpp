#include "removal_tool/version.h"

#include <gtest/gtest.h>

#include <string>

using RemovalTool::Version;

namespace {

struct VersionCase
{
    const wchar_t* text;
    const wchar_t* expected;
};

const VersionCase kCases[] = {
    {L"6.2.2.255", L"6.2.2.255"},
    {L"6.02.2.255", L"6.2.2.255"},
    {L"010.1.1.1", L"10.1.1.1"},  // decimal, not octal
    {L"1,2,3,4", L"1.2.3.4"},     // any one character separates
    {L"1-2-3-4", L"1.2.3.4"},
    {L"6.0.12", L"0.0.0.0"},     // three parts
    {L"6.0.123", L"6.0.123.0"},  // its digits serve as a number and a separator, then the text ends
    {L"1234567", L"1234567.0.0.0"},
    {L"1 2 3 4", L"1.3.0.0"},  // every read skips white space
    {L"4294967295.1.2.3", L"4294967295.1.2.3"},
    {L"4294967296.1.2.3", L"0.0.0.0"},  // does not fit in 32 bits: that number and the rest stay 0
    {L"1.99999999999999999999.2.3", L"1.0.0.0"},
    {L"1.2.3.4294967296", L"1.2.3.0"},
    {L"1 2+3.4", L"1.0.0.0"},  // a sign is no number (the standard library would read +3)
    {L"1 2-3.4", L"1.0.0.0"},  // (and -3 as 4294967293)
    {L"1.2.3.4 ", L"0.0.0.0"},
    {L"1..2.3.4", L"0.0.0.0"},
    {L"", L"0.0.0.0"},
    {L"v1.2.3.4", L"0.0.0.0"},  // a full match, not a search
    {L"7.2.3.4", L"7.2.3.4"},
};

}  // namespace

TEST(Version, TextForms)
{
    for (const VersionCase& c : kCases)
        EXPECT_EQ(c.expected, Version(c.text).ToString())
            << "text: \"" << std::string(c.text, c.text + wcslen(c.text)) << '"';
}

TEST(Version, DefaultIsZero)
{
    EXPECT_EQ(L"0.0.0.0", Version().ToString());
}
