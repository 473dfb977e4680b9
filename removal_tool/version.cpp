#include "removal_tool/version.h"

#include <cstddef>

namespace RemovalTool {

const boost::wregex VersionPattern(L"(\\d+).(\\d+).(\\d+).(\\d+)");

namespace {

// Reads the text the way a wide input stream with default settings does, except that a number must
// begin with a digit (the standard library would take "+3" and "-3", the latter as 4294967293) and a
// number above 4294967295 is not read at all (the standard library would keep 4294967295).
class VersionReader
{
public:
    explicit VersionReader(const std::wstring& text) : m_text(text) {}

    bool ReadNumber(std::uint32_t& number)
    {
        if (m_failed)
            return false;
        SkipSpace();
        std::uint64_t value = 0;
        std::size_t digits = 0;
        for (; m_pos < m_text.size() && IsDigit(m_text[m_pos]); ++m_pos, ++digits)
        {
            if (value <= 0xFFFFFFFFull)
                value = value * 10 + static_cast<unsigned>(m_text[m_pos] - L'0');
        }
        if (digits == 0 || value > 0xFFFFFFFFull)
            return Fail();
        number = static_cast<std::uint32_t>(value);
        return true;
    }

    // One character, whatever it is, after any white space.
    bool SkipSeparator()
    {
        if (m_failed)
            return false;
        SkipSpace();
        if (m_pos >= m_text.size())
            return Fail();
        ++m_pos;
        return true;
    }

private:
    static bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

    static bool IsSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

    void SkipSpace()
    {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
            ++m_pos;
    }

    bool Fail()
    {
        m_failed = true;
        return false;
    }

    const std::wstring& m_text;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

}  // namespace

Version::Version(const std::wstring& text)
{
    try
    {
        if (!boost::regex_match(text, VersionPattern))
            return;
        VersionReader reader(text);
        reader.ReadNumber(m_major) && reader.SkipSeparator() && reader.ReadNumber(m_minor) && reader.SkipSeparator() &&
            reader.ReadNumber(m_build) && reader.SkipSeparator() && reader.ReadNumber(m_revision);
    }
    catch (...)
    {
        // Whatever was read so far stays.
    }
}

std::wstring Version::ToString() const
{
    return std::to_wstring(m_major) + L"." + std::to_wstring(m_minor) + L"." + std::to_wstring(m_build) + L"." +
           std::to_wstring(m_revision);
}

}  // namespace RemovalTool
