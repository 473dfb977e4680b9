// UTF-16 to UTF-8 conversion of HTML fragments and the growable buffer it fills.
#include "gui_framework/jquery/byte_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Converts into a fresh buffer and widens each byte to unsigned, so the expected and actual
// vectors compare as numbers.
std::vector<unsigned> Utf8(const std::wstring& text)
{
    ByteBuffer buffer;
    EXPECT_TRUE(AppendUtf8(text.data(), text.size(), buffer));
    return std::vector<unsigned>(buffer.Data(), buffer.Data() + buffer.Length());
}

TEST(AppendUtf8, EachUnitIsEncodedByItself)
{
    struct Case
    {
        std::wstring text;
        std::vector<unsigned> bytes;
    };
    // The 0x007F to 0xFFFF row pins the limits of the one-, two- and three-byte forms, and the
    // "a\0b" row shows that an embedded zero unit is encoded rather than taken as the end.
    const Case cases[] = {
        {L"A", {0x41}},
        {L"\x00E9", {0xC3, 0xA9}},
        {L"\x20AC", {0xE2, 0x82, 0xAC}},
        {L"\x007F\x0080\x07FF\x0800\xFFFF", {0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}},
        // U+1F600 as its surrogate pair: two three-byte sequences, never one four-byte sequence.
        {L"\xD83D\xDE00", {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}},
        // A lone surrogate is not rejected.
        {L"\xDC00x", {0xED, 0xB0, 0x80, 0x78}},
        {std::wstring(L"a\0b", 3), {0x61, 0x00, 0x62}},
        {L"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, Utf8(c.text)) << "case of " << c.text.size() << " units";
}

TEST(ByteBuffer, StartsAt256AndGrowsByHalfOrToTheNeededSize)
{
    ByteBuffer buffer;
    EXPECT_EQ(256u, buffer.Capacity());
    EXPECT_EQ(0u, buffer.Length());
    for (int i = 0; i < 256; ++i)
        buffer.AppendByte(static_cast<unsigned char>(i));
    EXPECT_EQ(256u, buffer.Capacity());
    buffer.AppendByte(0xAA);
    // The 257th byte does not fit, so the capacity grows by half: 256 + 128 = 384.
    EXPECT_EQ(384u, buffer.Capacity());
    EXPECT_EQ(257u, buffer.Length());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(static_cast<unsigned char>(i), buffer.Data()[i]) << "old bytes copied over";
    EXPECT_EQ(0xAA, buffer.Data()[256]);

    unsigned char* place = buffer.Reserve(1000);
    // Half again would be 384 + 192 = 576, less than the needed 257 + 1000 = 1257, so the needed
    // size is taken.
    EXPECT_EQ(1257u, buffer.Capacity()) << "the needed size when larger than half again";
    EXPECT_EQ(257u, buffer.Length()) << "making room does not count";
    // Reserve returns the first reserved byte, just past the current length.
    EXPECT_EQ(buffer.Data() + 257, place);
}

TEST(ByteBuffer, TerminateAddsAZeroThatIsNotCounted)
{
    ByteBuffer buffer;
    const std::wstring text(256, L'x');  // fills the buffer exactly
    AppendUtf8(text.data(), text.size(), buffer);
    EXPECT_EQ(256u, buffer.Capacity());
    const unsigned char* data = buffer.Terminate();
    // 256 bytes fill the capacity, so writing the zero at index 256 grows the buffer to 384.
    EXPECT_EQ(384u, buffer.Capacity()) << "a full buffer grows for the zero";
    EXPECT_EQ(256u, buffer.Length());
    EXPECT_EQ(0, data[256]);
    EXPECT_EQ('x', data[255]);

    ByteBuffer empty;
    // A buffer that was never written still gives a zero-terminated result of length 0.
    EXPECT_EQ(0, empty.Terminate()[0]);
    EXPECT_EQ(0u, empty.Length());
}

}  // namespace
