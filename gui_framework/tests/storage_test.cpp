// Page storage: resource lookup under the root "Velk" in any case, files below a folder, and the empty
// item for everything that cannot be served.
#include "gui_framework/file_system_storage.h"
#include "gui_framework/self_storage.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

using namespace GuiFramework;

namespace {

// Copies an item's bytes into a string for comparison; the length comes from GetSize because the
// data carries no terminator, and a null data pointer gives an empty string without reading
// through it.
std::string Bytes(const StorageItemPtr& item)
{
    if (!item->GetData())
        return std::string();
    return std::string(reinterpret_cast<const char*>(item->GetData()), item->GetSize());
}

// A failed lookup is expected to return a real item, not a null pointer, with size zero and no
// data; the ASSERT ends only this helper, so the calling test keeps running.
void ExpectEmpty(const StorageItemPtr& item)
{
    ASSERT_TRUE(item);
    EXPECT_EQ(0u, item->GetSize());
    EXPECT_EQ(nullptr, item->GetData());
}

const char kDialog[] = "<html><head><title>Storage</title></head><body>dialog</body></html>";

TEST(SelfStorage, AnyCaseWithOrWithoutLeadingSlashFindsTheSameBytes)
{
    // The null module handle names the test executable itself, so the "Velk" resources looked up
    // here have to be linked into the test binary.
    SelfStorage storage(GetModuleHandleW(nullptr), L"Velk");
    const wchar_t* names[] = {L"removal-tool-dialog.htm", L"/removal-tool-dialog.htm", L"REMOVAL-TOOL-DIALOG.HTM",
                              L"Removal-Tool-Dialog.htm", L"/REMOVAL-tool-DIALOG.htm"};
    // The first lookup's address is kept so each later spelling can be checked to land on the very
    // same bytes, not on an equal copy.
    const unsigned char* first = storage.GetItem(names[0])->GetData();
    ASSERT_NE(nullptr, first);
    for (const wchar_t* name : names)
    {
        StorageItemPtr item = storage.GetItem(name);
        EXPECT_EQ(kDialog, Bytes(item)) << std::string(name, name + wcslen(name));
        EXPECT_EQ(first, item->GetData()) << "the item is a view of the module's own bytes";
    }
    // The case rule reaches folder parts too: "Styles/Popup.CSS" finds the same resource as
    // "/styles/popup.css".
    EXPECT_EQ("body { color: red; }", Bytes(storage.GetItem(L"/styles/popup.css")));
    EXPECT_EQ("body { color: red; }", Bytes(storage.GetItem(L"Styles/Popup.CSS")));
}

TEST(SelfStorage, ResourceNameIsRootedUnderTheRoot)
{
    SelfStorage storage(GetModuleHandleW(nullptr), L"Velk");
    // One leading forward slash is dropped before the root is prefixed, so "/styles/popup.css"
    // becomes "/Velk/styles/popup.css"; a leading backslash stays as text, which is why that name
    // finds nothing in the next test.
    EXPECT_EQ(L"/Velk/removal-tool-dialog.htm", storage.ResourceName(L"removal-tool-dialog.htm"));
    EXPECT_EQ(L"/Velk/styles/popup.css", storage.ResourceName(L"/styles/popup.css"));
    EXPECT_EQ(L"/Velk/", storage.ResourceName(L""));
    EXPECT_EQ(L"/Velk/\\removal-tool-dialog.htm", storage.ResourceName(L"\\removal-tool-dialog.htm"));
}

TEST(SelfStorage, MissingNamesGiveTheEmptyItem)
{
    SelfStorage storage(GetModuleHandleW(nullptr), L"Velk");
    // Both "" and "/" reduce to the bare "/Velk/", which names no file; a trailing slash and the
    // "#23" form are expected to miss as well.
    const wchar_t* names[] = {L"missing.htm", L"", L"/", L"\\removal-tool-dialog.htm", L"removal-tool-dialog.htm/",
                              L"#23"};
    for (const wchar_t* name : names)
        ExpectEmpty(storage.GetItem(name));
    // Another root finds nothing of "Velk".
    SelfStorage other(GetModuleHandleW(nullptr), L"Other");
    ExpectEmpty(other.GetItem(L"removal-tool-dialog.htm"));
}

class FileSystemStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture tree lives under the folder named by VELK_TEST_DATA: m_base is its
        // gui_storage folder, which holds files beside the root such as outside.txt, and the
        // storage under test is rooted one level down in root.
        const wchar_t* data = _wgetenv(L"VELK_TEST_DATA");
        ASSERT_NE(nullptr, data) << "VELK_TEST_DATA is not set";
        m_base = std::wstring(data) + L"\\gui_storage";
        m_storage.SetRoot(m_base + L"\\root");
    }

    std::wstring m_base;
    FileSystemStorage m_storage;
};

TEST_F(FileSystemStorageTest, RootIsKeptNormalisedWithForwardSlashes)
{
    FileSystemStorage storage;
    // SetRoot collapses "." and ".." and turns backslashes into forward slashes, so
    // "C:\pages\.\html\sub\.." is kept as "C:/pages/html".
    storage.SetRoot(L"C:\\pages\\.\\html\\sub\\..");
    EXPECT_EQ(L"C:/pages/html", storage.GetRoot());
    // A leading slash is not taken as the drive root: "/styles/../main.htm" collapses to
    // "main.htm" and is appended to the root.
    EXPECT_EQ(L"C:/pages/html/main.htm", storage.ResolvePath(L"/styles/../main.htm"));
    EXPECT_EQ(L"C:/pages/html/styles/a.css", storage.ResolvePath(L"styles\\a.css"));
}

TEST_F(FileSystemStorageTest, MapsFilesBelowTheRoot)
{
    EXPECT_EQ("<p>main</p>", Bytes(m_storage.GetItem(L"main.htm")));
    EXPECT_EQ("<p>main</p>", Bytes(m_storage.GetItem(L"/styles/../main.htm")));
    EXPECT_EQ("p { margin: 0 }", Bytes(m_storage.GetItem(L"\\styles\\site.css")));
    // The name climbs out and comes back in, and is accepted, so what counts is where the
    // collapsed path ends up, not whether ".." appears in the name.
    EXPECT_EQ("<p>main</p>", Bytes(m_storage.GetItem(L"/../root/main.htm"))) << "back inside the root";
}

TEST_F(FileSystemStorageTest, NonAnsiFileNameWorks)
{
    EXPECT_EQ("non-ANSI name", Bytes(m_storage.GetItem(L"\x0441\x0442\x0440\x0430\x043D\x0438\x0446\x0430-"
                                                       L"\x65E5\x672C\x8A9E.htm")));
}

TEST_F(FileSystemStorageTest, NamesLeadingOutsideTheRootAreRefused)
{
    // The file exists: only the root keeps it out.
    FileSystemStorage parent;
    parent.SetRoot(m_base);
    ASSERT_EQ("outside the root", Bytes(parent.GetItem(L"outside.txt")));

    const wchar_t* names[] = {
        L"../outside.txt",   L"/../outside.txt",        L"..\\outside.txt",           L"styles/../../outside.txt",
        L"./../outside.txt", L"../root/../outside.txt", L"/../root-sibling/main.htm", L"../../gui_storage/outside.txt"};
    for (const wchar_t* name : names)
    {
        // An empty string from ResolvePath is how a refused name shows up.
        EXPECT_EQ(L"", m_storage.ResolvePath(name)) << std::string(name, name + wcslen(name));
        ExpectEmpty(m_storage.GetItem(name));
    }
}

TEST_F(FileSystemStorageTest, FailuresGiveTheEmptyItem)
{
    // A missing file, empty.bin, a folder, an empty name, a reserved device name used as a folder
    // and absolute paths with and without the long-path prefix must each come back as the empty
    // item, with no exception.
    const wchar_t* names[] = {L"missing.htm",
                              L"empty.bin",
                              L"styles",
                              L"",
                              L"nul/x.htm",
                              L"C:\\windows\\win.ini",
                              L"\\\\?\\C:\\windows\\win.ini"};
    for (const wchar_t* name : names)
        EXPECT_NO_THROW(ExpectEmpty(m_storage.GetItem(name))) << std::string(name, name + wcslen(name));
    // A storage whose root was never set answers with the empty item too, even for a name that
    // climbs upward.
    FileSystemStorage noRoot;
    EXPECT_NO_THROW(ExpectEmpty(noRoot.GetItem(L"../anything.htm")));
}

TEST_F(FileSystemStorageTest, ItemKeepsItsBytesAfterTheStorageIsGone)
{
    // The item is taken inside a scope that destroys its storage, so its bytes must not depend on
    // the storage object staying alive.
    StorageItemPtr item;
    {
        FileSystemStorage storage;
        storage.SetRoot(m_base + L"\\root");
        item = storage.GetItem(L"main.htm");
    }
    EXPECT_EQ("<p>main</p>", Bytes(item));
}

}  // namespace
