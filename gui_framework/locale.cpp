#include "gui_framework/locale.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace GuiFramework {

std::locale Locale::GetStdLocale()
{
    std::string narrow;
    if (!m_info.localeName.empty())
    {
        int length = WideCharToMultiByte(CP_ACP, 0, m_info.localeName.c_str(),
                                         static_cast<int>(m_info.localeName.size()), nullptr, 0, nullptr, nullptr);
        if (length > 0)
        {
            std::vector<char> buffer(static_cast<size_t>(length));
            WideCharToMultiByte(CP_ACP, 0, m_info.localeName.c_str(), static_cast<int>(m_info.localeName.size()),
                                buffer.data(), length, nullptr, nullptr);
            narrow.assign(buffer.data(), buffer.size());
        }
    }
    if (narrow.empty())
    {
        // The user's default locale; a run-time library that can make only the "C" locale gives the
        // program's global locale instead of failing.
        try
        {
            return std::locale("");
        }
        catch (const std::runtime_error&)
        {
            return std::locale();
        }
    }
    return std::locale(narrow.c_str());
}

}  // namespace GuiFramework
