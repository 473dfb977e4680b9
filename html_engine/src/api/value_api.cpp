// The value record operations. Strings and maps live in engine-owned heap blocks that the record's data
// field points to; EngineValueClear frees them, EngineValueCopy copies them deeply.
#include "html_engine/engine.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The heap block behind a string record. data holds its address as an integer.
struct StringBlock
{
    std::wstring text;
};

// The heap block behind a map record. Entries keep their insertion order, and each key and value
// owns its own blocks, which EngineValueClear frees recursively.
struct MapBlock
{
    std::vector<std::pair<EngineValue, EngineValue>> entries;
};

StringBlock* AsString(const EngineValue* v)
{
    return reinterpret_cast<StringBlock*>(static_cast<uintptr_t>(v->data));
}
MapBlock* AsMap(const EngineValue* v)
{
    return reinterpret_cast<MapBlock*>(static_cast<uintptr_t>(v->data));
}

// Key equality for maps. Strings compare by text, and two null datas also match. Maps compare by
// block identity. Every other type compares by the low 32 bits of data, so an int 5 equals another
// int 5 whatever their units, but not a bool 5.
bool SameKey(const EngineValue& a, const EngineValue& b)
{
    if (a.type != b.type)
        return false;
    if (a.type == ENGINE_VALUE_STRING)
        return (a.data && b.data) ? AsString(&a)->text == AsString(&b)->text : a.data == b.data;
    if (a.type == ENGINE_VALUE_MAP)
        return a.data == b.data;
    return (a.data & 0xFFFFFFFFu) == (b.data & 0xFFFFFFFFu);
}

}  // namespace

UINT EngineValueInit(EngineValue* value)
{
    if (!value)
        return ENGINE_INVALID_PARAMETER;
    std::memset(value, 0, sizeof *value);
    return 0;
}

UINT EngineValueClear(EngineValue* value)
{
    if (!value)
        return ENGINE_INVALID_PARAMETER;
    // Only string and map records own a block; records of other types are just zeroed.
    if (value->data)
    {
        if (value->type == ENGINE_VALUE_STRING)
            delete AsString(value);
        else if (value->type == ENGINE_VALUE_MAP)
        {
            MapBlock* map = AsMap(value);
            for (auto& e : map->entries)
            {
                EngineValueClear(&e.first);
                EngineValueClear(&e.second);
            }
            delete map;
        }
    }
    std::memset(value, 0, sizeof *value);
    return 0;
}

UINT EngineValueCopy(EngineValue* target, const EngineValue* source)
{
    if (!target || !source)
        return ENGINE_INVALID_PARAMETER;
    // Self-copy returns early, because clearing the target below would free the source's block.
    if (target == source)
        return 0;
    // The deep copy is built before the target's old blocks are freed, so the source is read while
    // still intact even when it is reachable from the target.
    EngineValue copy = *source;
    if (source->data && source->type == ENGINE_VALUE_STRING)
        copy.data = reinterpret_cast<uintptr_t>(new StringBlock{AsString(source)->text});
    else if (source->data && source->type == ENGINE_VALUE_MAP)
    {
        auto* map = new MapBlock;
        for (const auto& e : AsMap(source)->entries)
        {
            // k and v start zeroed, so the recursive copy's clear of them frees nothing.
            EngineValue k{}, v{};
            EngineValueCopy(&k, &e.first);
            EngineValueCopy(&v, &e.second);
            map->entries.emplace_back(k, v);
        }
        copy.data = reinterpret_cast<uintptr_t>(map);
    }
    EngineValueClear(target);
    *target = copy;
    return 0;
}

UINT EngineValueStringDataSet(EngineValue* value, const wchar_t* text, UINT length, UINT units)
{
    if (!value)
        return ENGINE_INVALID_PARAMETER;
    // The block is filled before value is cleared, so text that lives in value's old string block
    // is copied before that block is freed. A null text gives an empty string.
    auto* block = new StringBlock;
    if (text)
        block->text.assign(text, length);
    EngineValueClear(value);
    value->type = ENGINE_VALUE_STRING;
    value->units = units;
    value->data = reinterpret_cast<uintptr_t>(block);
    return 0;
}

UINT EngineValueStringData(const EngineValue* value, const wchar_t** text, UINT* length)
{
    if (!value || value->type != ENGINE_VALUE_STRING)
        return ENGINE_INVALID_PARAMETER;
    // A string record with null data reads as empty text of length 0.
    static const wchar_t kEmpty[] = L"";
    const StringBlock* block = AsString(value);
    if (text)
        *text = block ? block->text.c_str() : kEmpty;
    if (length)
        *length = block ? static_cast<UINT>(block->text.size()) : 0;
    return 0;
}

UINT EngineValueIntDataSet(EngineValue* value, INT data, UINT type, UINT units)
{
    if (!value)
        return ENGINE_INVALID_PARAMETER;
    EngineValueClear(value);
    value->type = type;
    value->units = units;
    // data stores the value as unsigned 32 bits, so -1 becomes 0xFFFFFFFF rather than a
    // sign-extended value. EngineValueIntData converts it back.
    value->data = static_cast<uint32_t>(data);
    return 0;
}

UINT EngineValueIntData(const EngineValue* value, INT* data)
{
    if (!value || !data)
        return ENGINE_INVALID_PARAMETER;
    // Every type but string and map is read as an integer from the low 32 bits of data.
    if (value->type == ENGINE_VALUE_STRING || value->type == ENGINE_VALUE_MAP)
        return ENGINE_INVALID_PARAMETER;
    *data = static_cast<INT>(static_cast<uint32_t>(value->data & 0xFFFFFFFFu));
    return 0;
}

UINT EngineValueSetValueToKey(EngineValue* map, const EngineValue* key, const EngineValue* value)
{
    if (!map || !key || !value)
        return ENGINE_INVALID_PARAMETER;
    // A record that is not a map, or a map with no block, is cleared first and becomes an empty
    // map, so its old contents are lost.
    if (map->type != ENGINE_VALUE_MAP || !map->data)
    {
        EngineValueClear(map);
        map->type = ENGINE_VALUE_MAP;
        map->data = reinterpret_cast<uintptr_t>(new MapBlock);
    }
    MapBlock* block = AsMap(map);
    // Linear search by SameKey. An existing key gets a deep copy of the new value, and an unknown
    // key is appended as copies of key and value.
    for (auto& e : block->entries)
        if (SameKey(e.first, *key))
            return EngineValueCopy(&e.second, value);
    EngineValue k{}, v{};
    EngineValueCopy(&k, key);
    EngineValueCopy(&v, value);
    block->entries.emplace_back(k, v);
    return 0;
}

UINT EngineValueElementsCount(const EngineValue* map, INT* count)
{
    if (!map || !count)
        return ENGINE_INVALID_PARAMETER;
    if (map->type != ENGINE_VALUE_MAP)
    {
        *count = 0;
        return ENGINE_INVALID_PARAMETER;
    }
    *count = map->data ? static_cast<INT>(AsMap(map)->entries.size()) : 0;
    return 0;
}

UINT EngineValueNthKeyValue(const EngineValue* map, INT n, EngineValue* key, EngineValue* value)
{
    if (!map || map->type != ENGINE_VALUE_MAP || !map->data || n < 0)
        return ENGINE_INVALID_PARAMETER;
    const MapBlock* block = AsMap(map);
    if (static_cast<size_t>(n) >= block->entries.size())
        return ENGINE_INVALID_PARAMETER;
    // key and value receive deep copies that the caller must clear. Either may be null to skip it.
    if (key)
        EngineValueCopy(key, &block->entries[static_cast<size_t>(n)].first);
    if (value)
        EngineValueCopy(value, &block->entries[static_cast<size_t>(n)].second);
    return 0;
}
