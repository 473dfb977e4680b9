/*
 * Converts a value record to text: a string gives its characters, an integer or boolean gives the
 * signed decimal digits of the low 32 bits of data (0xFFFFFFFF prints as -1), and any other type
 * gives empty text.
 */
#include "html_engine/src/api/value_text.h"

namespace html_engine {

std::wstring ValueText(const EngineValue& value)
{
    if (value.type == ENGINE_VALUE_STRING)
    {
        const wchar_t* text = nullptr;
        UINT length = 0;
        EngineValueStringData(&value, &text, &length);
        return text ? std::wstring(text, length) : std::wstring();
    }
    if (value.type == ENGINE_VALUE_INT || value.type == ENGINE_VALUE_BOOL)
        return std::to_wstring(static_cast<int32_t>(value.data & 0xFFFFFFFFu));
    return std::wstring();
}

}  // namespace html_engine
