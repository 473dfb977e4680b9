// Search on the fixture machine: the target's modules, files and registry entries, exactly and in
// their order; the sibling product, the decoys and the trap's target are not among them.
#include <gtest/gtest.h>

#include <memory>

#include "removal_tool/tests/finder_recorder.h"
#include "tests/support/velk_fixture.h"

using VelkFixture::FixtureMachine;
using VelkFixture::PlantedProduct;

namespace {

// The machine is planted once for the whole suite and kept until its last test ends. The tests
// share it because Search must leave it unchanged, which
// TwoSearchesGiveTheSameListsAndChangeNothing checks.
class SearchOnFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { machine.reset(new FixtureMachine()); }
    static void TearDownTestSuite() { machine.reset(); }

    static std::unique_ptr<FixtureMachine> machine;
};

std::unique_ptr<FixtureMachine> SearchOnFixture::machine;

// Builds the expected product rows in the planted module order, one row per module with its name,
// product code and version. A product without modules gives no rows.
std::vector<RemovalTool::FoundProductRow> Rows(const PlantedProduct& product)
{
    std::vector<RemovalTool::FoundProductRow> rows;
    for (const auto& module : product.modules)
        rows.push_back({module.name, module.productCode, module.version});
    return rows;
}

TEST_F(SearchOnFixture, FindsExactlyTheTargetsTracesInOrder)
{
    FinderRecorder recorder;
    RemovalTool::ProductFinderRef finder = recorder.Create(VelkPdf7);
    finder->Search();

    const FoundLists found(*finder);
    // Vectors are compared element by element, so the order of the found lists matters as well as
    // their contents.
    EXPECT_EQ(Rows(machine->Target()), found.products);
    EXPECT_EQ(machine->Target().foundFiles, found.files);
    EXPECT_EQ(machine->Target().foundRegistryEntries, found.registryEntries);
    // Search reports only these two texts and never calls finished.
    EXPECT_EQ((std::vector<std::wstring>{L"Searching in file system...", L"Searching in registry..."}),
              recorder.progress);
    EXPECT_TRUE(recorder.finished.empty());
}

TEST_F(SearchOnFixture, FindsExactlyTheSiblingsTracesForTheSibling)
{
    FinderRecorder recorder;
    // A finder for the sibling's product finds exactly the sibling's traces, so the two products'
    // traces are told apart in both directions.
    RemovalTool::ProductFinderRef finder = recorder.Create(VelkPdf6);
    finder->Search();

    const FoundLists found(*finder);
    EXPECT_EQ(Rows(machine->Sibling()), found.products);
    EXPECT_EQ(machine->Sibling().foundFiles, found.files);
    EXPECT_EQ(machine->Sibling().foundRegistryEntries, found.registryEntries);
}

TEST_F(SearchOnFixture, TwoSearchesGiveTheSameListsAndChangeNothing)
{
    FinderRecorder recorder;
    RemovalTool::ProductFinderRef finder = recorder.Create(VelkPdf7);
    finder->Search();
    const FoundLists first(*finder);
    finder->Search();
    const FoundLists second(*finder);

    // All three lists of the second search must equal the first.
    EXPECT_TRUE(first == second);
    // After two searches the target's files, keys and single running process are all still in
    // place.
    for (const std::wstring& file : machine->Target().foundFiles)
        EXPECT_TRUE(VelkFixture::PathExists(file)) << file;
    for (const auto& key : machine->Target().keys)
        EXPECT_TRUE(VelkFixture::KeyExists(key.first, key.second));
    EXPECT_EQ(1u, VelkFixture::CountProcesses(machine->Target().processName));
}

}  // namespace
