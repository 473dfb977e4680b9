// A machine whose Windows Installer cannot be asked: msi.dll, or the function that tells the installed
// modules, cannot be loaded. Nothing could tell whether the product is still installed, so the search
// fails (the main window then says "The search failed.") and Remove touches nothing: no process ended,
// no module, file or key gone, no progress text, no finished call.
#include <gtest/gtest.h>

#include <memory>

#include "common/system_directory.h"
#include "removal_tool/msi_library.h"
#include "removal_tool/tests/finder_recorder.h"
#include "tests/support/velk_fixture.h"

using VelkFixture::FixtureMachine;

namespace {

class WithoutTheInstaller : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { machine.reset(new FixtureMachine()); }
    static void TearDownTestSuite() { machine.reset(); }

    static std::unique_ptr<FixtureMachine> machine;
};

std::unique_ptr<FixtureMachine> WithoutTheInstaller::machine;

TEST_F(WithoutTheInstaller, TheSearchFailsAndRemoveTouchesNothing)
{
    const std::wstring system = Common::GetSystemDirectoryPath();
    ASSERT_FALSE(system.empty());
    struct Case
    {
        const wchar_t* what;
        std::wstring library;
    };
    // version.dll loads but has no ordinal 205.
    const Case cases[] = {
        {L"no library", system + L"no-such-msi.dll"},
        {L"no function", system + L"version.dll"},
    };
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(cases[0].library.c_str()));
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(cases[1].library.c_str()));

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FinderRecorder recorder;
        RemovalTool::FinderSystem withoutInstaller;
        withoutInstaller.installerLibrary = c.library;
        RemovalTool::ProductFinderRef finder = recorder.CreateOn<VelkPdf7>(withoutInstaller);

        EXPECT_THROW(finder->Search(), RemovalTool::InstallerUnavailable);
        const FoundLists found(*finder);
        EXPECT_TRUE(found.products.empty());
        EXPECT_TRUE(found.files.empty());
        EXPECT_TRUE(found.registryEntries.empty());

        EXPECT_THROW(finder->Remove(), RemovalTool::InstallerUnavailable);
        EXPECT_TRUE(recorder.progress.empty());
        EXPECT_TRUE(recorder.finished.empty());

        const VelkFixture::PlantedProduct& target = machine->Target();
        EXPECT_EQ(1u, VelkFixture::CountProcesses(target.processName));
        for (const VelkFixture::PlantedModule& module : target.modules)
            EXPECT_EQ(module.productCode, VelkFixture::RelatedProductCode(module.upgradeCode)) << module.name;
        for (const std::wstring& file : target.foundFiles)
            EXPECT_TRUE(VelkFixture::PathExists(file)) << file;
        for (const std::wstring& shortcut : target.shortcuts)
            EXPECT_TRUE(VelkFixture::PathExists(shortcut)) << shortcut;
        for (const VelkFixture::RegistryKey& key : target.keys)
            EXPECT_TRUE(VelkFixture::KeyExists(key.first, key.second)) << key.second;
        EXPECT_TRUE(VelkFixture::KeyExists(target.fileAssociation.first, target.fileAssociation.second));
    }
}

}  // namespace
