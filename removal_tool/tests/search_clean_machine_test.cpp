// A search on a machine without any trace of a product finds nothing, for each of the five products.
#include <gtest/gtest.h>

#include "removal_tool/tests/finder_recorder.h"

namespace {

class SearchOnCleanMachine : public ::testing::TestWithParam<ProductID>
{
};

TEST_P(SearchOnCleanMachine, GivesThreeEmptyListsAndTheTwoSearchTexts)
{
    FinderRecorder recorder;
    RemovalTool::ProductFinderRef finder = recorder.Create(GetParam());
    finder->Search();

    const FoundLists found(*finder);
    EXPECT_TRUE(found.products.empty());
    EXPECT_TRUE(found.files.empty());
    EXPECT_TRUE(found.registryEntries.empty());
    EXPECT_EQ((std::vector<std::wstring>{L"Searching in file system...", L"Searching in registry..."}),
              recorder.progress);
    EXPECT_TRUE(recorder.finished.empty());
}

INSTANTIATE_TEST_SUITE_P(AllProducts, SearchOnCleanMachine,
                         ::testing::Values(VelkPdf5, VelkPdf6, VelkPdf7, PdfDraftwise, PdfDraftwise2));

}  // namespace
