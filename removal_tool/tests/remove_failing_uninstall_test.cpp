// A module whose uninstall fails: Remove throws its exit code and does nothing after the uninstall step.
#include <gtest/gtest.h>

#include "removal_tool/tests/finder_recorder.h"
#include "tests/support/velk_fixture.h"

using VelkFixture::KeyExists;
using VelkFixture::PathExists;

namespace {

TEST(RemoveWithFailingUninstall, ThrowsTheExitCodeAndStopsAfterTheUninstallStep)
{
    VelkFixture::MachineOptions options;
    options.failingMainModule = true;
    VelkFixture::FixtureMachine machine(options);
    const VelkFixture::PlantedProduct& target = machine.Target();

    FinderRecorder recorder;
    RemovalTool::ProductFinderRef finder = recorder.Create(VelkPdf7);
    finder->Search();
    recorder.progress.clear();

    InstallerExitCode thrown = 0;
    try
    {
        finder->Remove();
    }
    catch (InstallerExitCode code)
    {
        thrown = code;
    }
    EXPECT_EQ(1603u, thrown);

    // Processes were ended and the OCR module (uninstalled first) is gone; the Main module stays.
    EXPECT_EQ(0u, VelkFixture::CountProcesses(target.processName));
    EXPECT_EQ(L"", VelkFixture::RelatedProductCode(target.modules[1].upgradeCode));
    EXPECT_EQ(target.modules[0].productCode, VelkFixture::RelatedProductCode(target.modules[0].upgradeCode));
    EXPECT_EQ((std::vector<std::wstring>{L"Uninstalling: OCR module", L"Uninstalling: Main module"}),
              recorder.progress);
    EXPECT_TRUE(recorder.finished.empty());

    // Nothing after the uninstall step: keys, shortcuts, the file association and the folders stay.
    for (const auto& key : target.keys)
        EXPECT_TRUE(KeyExists(key.first, key.second)) << key.second;
    EXPECT_TRUE(
        VelkFixture::ValueExists(target.fileAssociation.first, target.fileAssociation.second, L"AppUserModelID"));
    for (const std::wstring& shortcut : target.shortcuts)
        EXPECT_TRUE(PathExists(shortcut)) << shortcut;
    for (const std::wstring& file : target.foundFiles)
    {
        if (file.find(L"\\OCR\\") != std::wstring::npos)
            continue;  // the OCR module's files went with it
        EXPECT_TRUE(PathExists(file)) << file;
    }
    EXPECT_TRUE(PathExists(machine.StatisticsLibrary()));
}

}  // namespace
