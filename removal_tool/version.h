#pragma once

#include <boost/regex.hpp>

#include <cstdint>
#include <string>

namespace RemovalTool {

// Four digit runs, each two separated by any one character.
extern const boost::wregex VersionPattern;

// A four-part version, major.minor.build.revision; 0.0.0.0 by default.
class Version
{
public:
    Version() = default;

    // Reads "major?minor?build?revision" when the whole text matches VersionPattern, each ? being any one
    // character. A number that cannot be read (no digits, a sign, or above 4294967295) stays 0 and ends
    // the reading, so the later numbers stay 0 too.
    explicit Version(const std::wstring& text);

    std::wstring ToString() const;

private:
    std::uint32_t m_revision = 0;
    std::uint32_t m_build = 0;
    std::uint32_t m_minor = 0;
    std::uint32_t m_major = 0;
};

}  // namespace RemovalTool
