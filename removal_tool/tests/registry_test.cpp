/*
 * Exercises the registry helpers under a scratch key in HKEY_CURRENT_USER: listing subkeys,
 * collecting key trees and matching values as printable entries, deleting trees, and reading
 * string values. RegistryTest empties the scratch key before each test and deletes it afterwards,
 * and Key builds paths below it. Failures that a real registry cannot be made to produce are
 * injected through RegistryApi subclasses. Each one overrides a single call, counts calls and
 * otherwise passes through to the machine's registry. The walkers must refuse subkeys that would
 * make them act on their root, and they must stop when enumeration keeps failing.
 */
#include "removal_tool/registry.h"
#include "removal_tool/registry_search.h"

#include "common/win_handles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace RemovalTool;

namespace {

const std::wstring kTestRoot = L"Software\\VelkRemovalTests";

// An ASSERT in a void helper only leaves the helper, so a failure here is reported but the calling
// test goes on.
void CreateKey(HKEY root, const std::wstring& subkey)
{
    Common::RegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr));
}

// RegCreateKeyExW creates any keys missing along the path, so a value can be set without creating
// its key first.
void SetValue(HKEY root, const std::wstring& subkey, const std::wstring& name, DWORD type, const void* data, DWORD size)
{
    Common::RegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr));
    EXPECT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size));
}

void SetText(HKEY root, const std::wstring& subkey, const std::wstring& name, const std::wstring& text,
             DWORD type = REG_SZ)
{
    // The size counts the terminating null, so "text" is 5 characters and 10 bytes.
    SetValue(root, subkey, name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool KeyExists(HKEY root, const std::wstring& subkey)
{
    Common::RegistryKey key;
    return key.OpenForReading(root, subkey.c_str()) == ERROR_SUCCESS;
}

// Every test works below its own key under HKEY_CURRENT_USER, made empty before and removed after.
class RegistryTest : public ::testing::Test
{
protected:
    // Deleting first clears keys left by an earlier run that ended before TearDown.
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot.c_str());
        CreateKey(HKEY_CURRENT_USER, kTestRoot);
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot.c_str()); }

    // Key(L"P") gives "Software\VelkRemovalTests\P".
    static std::wstring Key(const std::wstring& relative) { return kTestRoot + L"\\" + relative; }
};

// ---------------------------------------------------------------------------------------------------
// Key trees: listing, collecting and deleting

TEST_F(RegistryTest, CollectsAKeyTreeParentsFirstAndOnlyOnce)
{
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\A\\A1"));
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\B"));

    // Entries are full paths that start with the root's name, spelled as RegistryRootName spells
    // it.
    const std::wstring p = L"HKEY_CURRENT_USER\\" + Key(L"P");
    FoundRegistryEntries entries;
    CollectRegistryKeys(HKEY_CURRENT_USER, Key(L"P"), entries);
    // Parents come before their children, and the whole subtree of A comes before B.
    const FoundRegistryEntries expected = {p, p + L"\\A", p + L"\\A\\A1", p + L"\\B"};
    EXPECT_EQ(expected, entries);

    // Walking the same tree again into the same container must not add duplicates.
    CollectRegistryKeys(HKEY_CURRENT_USER, Key(L"P"), entries);
    EXPECT_EQ(expected, entries) << "a second walk adds nothing";

    FoundRegistryEntries missing;
    CollectRegistryKeys(HKEY_CURRENT_USER, Key(L"Missing"), missing);
    EXPECT_TRUE(missing.empty());
}

TEST_F(RegistryTest, ListsSubKeysInIndexOrderAndNullWithoutAny)
{
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\A"));
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\B"));
    // A missing key and a key without subkeys both give a null pointer, not an empty list.
    const boost::shared_ptr<SubKeyNames> names = ListSubKeys(HKEY_CURRENT_USER, Key(L"P"));
    ASSERT_TRUE(names);
    EXPECT_EQ((SubKeyNames{L"A", L"B"}), *names);
    EXPECT_FALSE(ListSubKeys(HKEY_CURRENT_USER, Key(L"P\\A")));
    EXPECT_FALSE(ListSubKeys(HKEY_CURRENT_USER, Key(L"Missing")));
}

TEST_F(RegistryTest, DeletesAKeyTreeDeepestFirst)
{
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\A\\A1\\A2"));
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\B"));
    // A value inside the tree does not stop the deletion.
    SetText(HKEY_CURRENT_USER, Key(L"P\\A"), L"Value", L"text");

    EXPECT_EQ(ERROR_SUCCESS, DeleteKeyRecursive(HKEY_CURRENT_USER, Key(L"P")));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key(L"P")));
    // Only the tree of P goes; its parent stays.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kTestRoot));

    // Deleting a key that no longer exists reports ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, DeleteKeyRecursive(HKEY_CURRENT_USER, Key(L"P")));
}

TEST_F(RegistryTest, DeletesShellOpenAndPrintKeysOneAtATime)
{
    const std::wstring name = L"VelkRemovalTests.Document";
    // These keys lie outside kTestRoot, so the test removes them itself at its end.
    CreateKey(HKEY_CLASSES_ROOT, name + L"\\shell\\open\\command");
    CreateKey(HKEY_CLASSES_ROOT, name + L"\\shell\\print\\command");

    DeleteShellOpenKey(name);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, name + L"\\shell\\open"));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, name + L"\\shell\\print"));
    DeleteShellPrintKey(name);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, name + L"\\shell\\print"));
    // Only the open and print subkeys are removed; shell itself stays.
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, name + L"\\shell"));
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, name.c_str());
}

// A subkey that is empty or begins or ends with a backslash would make the walkers work on the root
// itself. An open key serves as the root here, so that a failing guard costs only the test's keys.
TEST_F(RegistryTest, RecursiveWalkersRefuseSubkeysThatNameTheRoot)
{
    CreateKey(HKEY_CURRENT_USER, Key(L"Root\\Child\\Grandchild"));
    SetText(HKEY_CURRENT_USER, Key(L"Root\\Child"), L"Name", L"Velk PDF 7");
    Common::RegistryKey root;
    ASSERT_EQ(ERROR_SUCCESS, root.Open(HKEY_CURRENT_USER, Key(L"Root").c_str(), KEY_ALL_ACCESS));

    // The four forms are an empty subkey, a lone backslash, a leading backslash and a trailing
    // backslash.
    for (const std::wstring subkey : {L"", L"\\", L"\\Child", L"Child\\"})
    {
        // The narrowing copy to std::string is enough for the message, because these subkeys are
        // plain ASCII.
        SCOPED_TRACE(testing::Message() << "subkey \"" << std::string(subkey.begin(), subkey.end()) << "\"");
        EXPECT_EQ(ERROR_INVALID_PARAMETER, DeleteKeyRecursive(root.Get(), subkey));
        FoundRegistryEntries entries;
        CollectRegistryKeys(root.Get(), subkey, entries);
        CollectMatchingValues(root.Get(), subkey, {L"Velk PDF 7"}, entries);
        EXPECT_TRUE(entries.empty());
    }
    root.Close();
    // The deepest key still being there shows that no walker touched the tree.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key(L"Root\\Child\\Grandchild")));

    EXPECT_FALSE(IsSubkeyBelowRoot(L""));
    EXPECT_TRUE(IsSubkeyBelowRoot(L"Software\\Velk PDF 7"));
}

// ---------------------------------------------------------------------------------------------------
// Registries that misbehave in ways a real one cannot be made to on demand

// Lets the machine's registry answer, except for what a test overrides.
class CountingRegistry : public RegistryApi
{
public:
    // Mutable because the calls that are overridden are const.
    mutable int enumerations = 0;
    mutable int deletions = 0;
};

// Every enumeration fails, as for a key deleted by another process during the listing.
class DeletedMeanwhileRegistry : public CountingRegistry
{
public:
    // The listing must treat this as the end of the list rather than retry the same index.
    LONG EnumKey(HKEY, DWORD, LPWSTR, DWORD) const override
    {
        ++enumerations;
        return ERROR_KEY_DELETED;
    }
};

// One index fails on its own; the listing goes on past it.
class OneBadIndexRegistry : public CountingRegistry
{
public:
    LONG EnumKey(HKEY key, DWORD index, LPWSTR name, DWORD length) const override
    {
        ++enumerations;
        // Only index 1 fails, with ERROR_MORE_DATA; every other index goes to the real registry.
        return index == 1 ? ERROR_MORE_DATA : RegistryApi::EnumKey(key, index, name, length);
    }
};

// Keys named "Stuck" cannot be deleted; everything else is deleted for real.
class StuckKeyRegistry : public CountingRegistry
{
public:
    // Deletion enumerates through EnumKeyEx, while the listing tests override EnumKey.
    LONG EnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD length, PFILETIME lastWrite) const override
    {
        // Ends an endless enumeration, so that a failing test reports instead of hanging.
        if (++enumerations > 1000)
            return ERROR_INVALID_HANDLE;
        return RegistryApi::EnumKeyEx(key, index, name, length, lastWrite);
    }
    LONG DeleteKey(HKEY root, LPCWSTR subkey) const override
    {
        ++deletions;
        const std::wstring path(subkey);
        const std::wstring stuck = L"\\Stuck";
        // Matches only a path ending in "\Stuck", so "...\P\Stuck" is refused while
        // "...\P\Stuck\S1" is deleted.
        if (path.size() >= stuck.size() && path.compare(path.size() - stuck.size(), stuck.size(), stuck) == 0)
            return ERROR_ACCESS_DENIED;
        return RegistryApi::DeleteKey(root, subkey);
    }
};

TEST_F(RegistryTest, ListingEndsWhenEveryIndexFails)
{
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\A"));
    DeletedMeanwhileRegistry registry;
    EXPECT_FALSE(ListSubKeys(registry, HKEY_CURRENT_USER, Key(L"P")));
    // Fewer than 1000 calls shows that the listing stopped instead of looping on the failing
    // index.
    EXPECT_LT(registry.enumerations, 1000);
}

TEST_F(RegistryTest, ListingSkipsAnIndexThatFailsAlone)
{
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\A"));
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\B"));
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\C"));
    OneBadIndexRegistry registry;
    const boost::shared_ptr<SubKeyNames> names = ListSubKeys(registry, HKEY_CURRENT_USER, Key(L"P"));
    ASSERT_TRUE(names);
    // With A, B and C at indexes 0, 1 and 2, only B is missing from the list.
    EXPECT_EQ((SubKeyNames{L"A", L"C"}), *names);
}

TEST_F(RegistryTest, DeletionEndsWhenASubkeySurvivesAndDeletesItsSiblings)
{
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\A\\A1"));
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\Stuck\\S1"));
    CreateKey(HKEY_CURRENT_USER, Key(L"P\\Z"));
    StuckKeyRegistry registry;

    DeleteKeyRecursive(registry, HKEY_CURRENT_USER, Key(L"P"));

    // A bound well below the guard of 1000 shows that the stuck key was not retried in a loop.
    EXPECT_LT(registry.enumerations, 100);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key(L"P\\A")));
    // The stuck key's own child is deleted, and so are the siblings on both sides of it.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key(L"P\\Stuck\\S1")));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key(L"P\\Z")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key(L"P\\Stuck")));
}

TEST_F(RegistryTest, AKeyWithoutSubkeysThatCannotBeDeletedStays)
{
    CreateKey(HKEY_CURRENT_USER, Key(L"Stuck"));
    StuckKeyRegistry registry;
    // The result is the enumeration's ERROR_NO_MORE_ITEMS, not the refused deletion's
    // ERROR_ACCESS_DENIED.
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, DeleteKeyRecursive(registry, HKEY_CURRENT_USER, Key(L"Stuck")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key(L"Stuck")));
    EXPECT_EQ(1, registry.deletions) << "no second attempt";
}

// ---------------------------------------------------------------------------------------------------
// Values: reading and searching

TEST_F(RegistryTest, ReadsAValueAsTextWhateverItsType)
{
    SetText(HKEY_CURRENT_USER, Key(L"V"), L"Text", L"Velk PDF 7");
    SetText(HKEY_CURRENT_USER, Key(L"V"), L"Expand", L"%ProgramFiles%", REG_EXPAND_SZ);
    // A size of 0 stores a REG_SZ value with no data at all.
    SetValue(HKEY_CURRENT_USER, Key(L"V"), L"Empty", REG_SZ, L"", 0);

    std::wstring text;
    EXPECT_TRUE(ReadStringValue(HKEY_CURRENT_USER, Key(L"V"), L"Text", text));
    EXPECT_EQ(L"Velk PDF 7", text);
    // A REG_EXPAND_SZ value comes back unexpanded.
    EXPECT_TRUE(ReadStringValue(HKEY_CURRENT_USER, Key(L"V"), L"Expand", text));
    EXPECT_EQ(L"%ProgramFiles%", text);

    text = L"unchanged";
    EXPECT_TRUE(ReadStringValue(HKEY_CURRENT_USER, Key(L"V"), L"Empty", text));
    // An empty value counts as read but leaves text as it was.
    EXPECT_EQ(L"unchanged", text);
    EXPECT_FALSE(ReadStringValue(HKEY_CURRENT_USER, Key(L"V"), L"Missing", text));
    EXPECT_FALSE(ReadStringValue(HKEY_CURRENT_USER, Key(L"Missing"), L"Text", text));
    // Failed reads do not touch text either.
    EXPECT_EQ(L"unchanged", text);
}

struct TestValue
{
    std::wstring name;
    DWORD type;
    std::wstring text;  // REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ
    DWORD binarySize;   // REG_BINARY: that many bytes
};

// One scenario: the values to create in order, whether a match is expected, and the text
// FindValueContaining should give back.
struct ValueSearchCase
{
    const char* what;
    std::vector<TestValue> values;
    bool found;
    std::wstring text;
};

TEST_F(RegistryTest, FindsTheFirstStringValueContainingATerm)
{
    const SearchTerms terms = {L"Velk PDF 7", L"Velk Manager"};
    // A hit is reported as name="data", and the default value has an empty name, so it reads
    // ="...". Matching is case-sensitive, and only REG_SZ data is searched.
    const ValueSearchCase cases[] = {
        {"hit", {{L"Path", REG_SZ, L"C:\\Velk PDF 7\\velk.exe", 0}}, true, L"Path=\"C:\\Velk PDF 7\\velk.exe\""},
        {"miss", {{L"Path", REG_SZ, L"C:\\Other\\other.exe", 0}}, false, L""},
        {"other letter case", {{L"Path", REG_SZ, L"velk pdf 7", 0}}, false, L""},
        {"second term", {{L"Tool", REG_SZ, L"the Velk Manager", 0}}, true, L"Tool=\"the Velk Manager\""},
        {"first value wins, whichever term",
         {{L"A", REG_SZ, L"Velk Manager", 0}, {L"B", REG_SZ, L"Velk PDF 7", 0}},
         true,
         L"A=\"Velk Manager\""},
        {"default value", {{L"", REG_SZ, L"Velk PDF 7", 0}}, true, L"=\"Velk PDF 7\""},
        {"expandable and multi-string values are not searched",
         {{L"A", REG_EXPAND_SZ, L"Velk PDF 7", 0}, {L"B", REG_MULTI_SZ, L"Velk PDF 7", 0}},
         false,
         L""},
        {"a value of more than 1 MB ends the search",
         {{L"A", REG_BINARY, L"", 0x100001}, {L"B", REG_SZ, L"Velk PDF 7", 0}},
         false,
         L""},
        {"a smaller binary value does not",
         {{L"A", REG_BINARY, L"", 0x1000}, {L"B", REG_SZ, L"Velk PDF 7", 0}},
         true,
         L"B=\"Velk PDF 7\""},
    };
    int n = 0;
    for (const ValueSearchCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets its own key (Case0, Case1 and so on), so values from earlier cases do not
        // leak into later ones.
        const std::wstring key = Key(L"Case" + std::to_wstring(n++));
        CreateKey(HKEY_CURRENT_USER, key);
        for (const TestValue& value : c.values)
        {
            if (value.type == REG_BINARY)
            {
                // 0x100001 is 1,048,577 bytes, one more than 1 MB, while 0x1000 is 4,096 bytes.
                const std::vector<BYTE> data(value.binarySize, 'x');
                SetValue(HKEY_CURRENT_USER, key, value.name, REG_BINARY, data.data(), value.binarySize);
            }
            else
            {
                SetText(HKEY_CURRENT_USER, key, value.name, value.text, value.type);
            }
        }
        std::wstring text;
        // text starts empty, so a miss must leave it empty.
        EXPECT_EQ(c.found, FindValueContaining(HKEY_CURRENT_USER, key, terms, text));
        EXPECT_EQ(c.text, text);
    }
}

TEST_F(RegistryTest, CollectsOneValueEntryPerMatchingKeyOfASubtree)
{
    SetText(HKEY_CURRENT_USER, Key(L"Class"), L"Name", L"Something else");
    // InprocServer32 has two matching values but must yield a single entry, the one for its
    // default value.
    SetText(HKEY_CURRENT_USER, Key(L"Class\\InprocServer32"), L"", L"C:\\Velk PDF 7\\shell.dll");
    SetText(HKEY_CURRENT_USER, Key(L"Class\\InprocServer32"), L"ThreadingModel", L"Velk PDF 7 too");
    // This value is lower case, so ProgID does not match, and the value in Class itself does not
    // match either.
    SetText(HKEY_CURRENT_USER, Key(L"Class\\ProgID"), L"", L"velk pdf 7");

    FoundRegistryEntries entries;
    CollectMatchingValues(HKEY_CURRENT_USER, Key(L"Class"), {L"Velk PDF 7"}, entries);
    // An entry is the full key path, a backslash, then name="data"; the empty default name leaves
    // "\=".
    const FoundRegistryEntries expected = {L"HKEY_CURRENT_USER\\" + Key(L"Class\\InprocServer32") +
                                           L"\\=\"C:\\Velk PDF 7\\shell.dll\""};
    EXPECT_EQ(expected, entries);

    // A key already listed as a whole gets no value entry of its own.
    FoundRegistryEntries keys;
    CollectRegistryKeys(HKEY_CURRENT_USER, Key(L"Class"), keys);
    const FoundRegistryEntries before = keys;
    // With every key of the tree already in the list, no value entries are added.
    CollectMatchingValues(HKEY_CURRENT_USER, Key(L"Class"), {L"Velk PDF 7"}, keys);
    EXPECT_EQ(before, keys);
}

TEST(RegistryRootName, NamesTheRootsTheSearchUses)
{
    // Each name ends with a backslash, ready for a key path to follow.
    EXPECT_EQ(L"HKEY_LOCAL_MACHINE\\", RegistryRootName(HKEY_LOCAL_MACHINE));
    EXPECT_EQ(L"HKEY_CURRENT_USER\\", RegistryRootName(HKEY_CURRENT_USER));
    EXPECT_EQ(L"HKEY_USERS\\", RegistryRootName(HKEY_USERS));
}

}  // namespace
