// The media variables a view hands the engine, read back from the map value as plain strings.
#pragma once

#include <map>
#include <string>

#include "html_engine/engine.h"

inline std::map<std::wstring, std::wstring> MediaVarsOf(const EngineValue* map)
{
    std::map<std::wstring, std::wstring> vars;
    INT count = 0;
    EngineValueElementsCount(map, &count);
    for (INT i = 0; i < count; ++i)
    {
        EngineValue key = {}, value = {};
        EngineValueNthKeyValue(map, i, &key, &value);
        const wchar_t* keyText = L"";
        const wchar_t* valueText = L"";
        UINT keyLength = 0, valueLength = 0;
        EngineValueStringData(&key, &keyText, &keyLength);
        EngineValueStringData(&value, &valueText, &valueLength);
        vars[std::wstring(keyText, keyLength)] = std::wstring(valueText, valueLength);
        EngineValueClear(&key);
        EngineValueClear(&value);
    }
    return vars;
}
