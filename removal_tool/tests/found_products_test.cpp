/*
 * Tests how a ProductFinder<VelkPdf7> turns its found-products map, keyed by module id, into rows,
 * and that each finder has its own tables. Each test fills the map directly, skipping a search,
 * and reads it back through GetFoundProducts.
 */
#include "removal_tool/product_finder.h"

#include <gtest/gtest.h>

#include "common/derived_intrusive.h"
#include "removal_tool/product_finder_ref.h"

#include <string>
#include <vector>

using namespace RemovalTool;

namespace {

// Product codes that no Windows Installer knows: their version is 0.0.0.0.
const wchar_t kCodeA[] = L"{0A0A0A0A-0000-0000-0000-000000000001}";
const wchar_t kCodeB[] = L"{0B0B0B0B-0000-0000-0000-000000000002}";
const wchar_t kCodeC[] = L"{0C0C0C0C-0000-0000-0000-000000000003}";

// DerivedIntrusive is the type the tests allocate with new and hand to a ProductFinderRef.
typedef Common::DerivedIntrusive<ProductFinder<VelkPdf7>> Finder;

}  // namespace

TEST(GetFoundProducts, RowsInAscendingModuleIdAndOnlyForNamedModules)
{
    Finder* finder = new Finder(ProgressCallback(), FinishedCallback());
    const ProductFinderRef held(finder);

    // Found in another order than the ids; 99 is no module of the product.
    finder->FoundProducts()[11] = kCodeC;
    // Id 99 names no module, so kCodeB must not appear in any row.
    finder->FoundProducts()[99] = kCodeB;
    finder->FoundProducts()[0] = kCodeA;

    std::vector<FoundProductRow> rows;
    finder->GetFoundProducts(rows);
    ASSERT_EQ(2u, rows.size());
    // Ids 11, 99 and 0 give rows for 0 then 11: ascending, with 99 dropped.
    EXPECT_EQ((FoundProductRow{L"Main module", kCodeA, L"0.0.0.0"}), rows[0]);
    EXPECT_EQ((FoundProductRow{L"Velk Manager", kCodeC, L"0.0.0.0"}), rows[1]);

    // Appended again, not replaced.
    finder->GetFoundProducts(rows);
    // The second call appends its 2 rows after the first 2, giving 4.
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ(rows[0], rows[2]);
    EXPECT_EQ(rows[1], rows[3]);
}

TEST(ProductFinder, CopiesTheProductTables)
{
    Finder* finder = new Finder(ProgressCallback(), FinishedCallback());
    const ProductFinderRef held(finder);
    EXPECT_EQ(GetProductDefinition<VelkPdf7>().ModuleUpgradeCodes, finder->GetModuleUpgradeCodes());
    finder->FoundProducts()[0] = kCodeA;

    Finder* other = new Finder(ProgressCallback(), FinishedCallback());
    const ProductFinderRef otherHeld(other);
    // The first finder's entry at id 0 does not show here, so the map belongs to each instance.
    EXPECT_TRUE(other->FoundProducts().empty()) << "finders of one product are independent";
}
