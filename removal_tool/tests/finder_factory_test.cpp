/*
 * Checks that CreateProductFinder gives a reference-counted finder for each valid product id and
 * refuses other ids with a runtime_error. Also checks that a new finder reports no results.
 * Destruction is seen through a weak pointer to a token bound into the finder's progress callback:
 * when the last reference is released, the callback and its token go with it.
 */
#include "removal_tool/create_product_finder.h"

#include <gtest/gtest.h>

#include <boost/bind/bind.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <stdexcept>
#include <string>
#include <vector>

using RemovalTool::FailedDeletions;
using RemovalTool::FoundProductRow;
using RemovalTool::ProductFinderRef;

namespace {

// A callback that holds a token: the token dies with the last copy of the callback, that is with the
// finder that holds it.
void Progress(const boost::shared_ptr<int>&, const std::wstring&) {}

void Finished(bool, FailedDeletions&) {}

// alive expires when the finder is destroyed, since the only copies of the token are inside the
// finder's bound progress callback.
struct TrackedFinder
{
    ProductFinderRef finder;
    boost::weak_ptr<int> alive;
};

TrackedFinder Create(int id)
{
    // The local token dies at return, leaving its copies only in the bound callback.
    boost::shared_ptr<int> token(new int(0));
    TrackedFinder tracked;
    tracked.alive = token;
    tracked.finder = CreateProductFinder(static_cast<ProductID>(id),
                                         boost::bind(&Progress, token, boost::placeholders::_1), &Finished);
    return tracked;
}

// Returns the exception's message, or "(no exception)" when the id is accepted, so tests compare
// the refusal text directly. Empty callbacks are enough because no finder is kept.
std::string RefusalText(int id)
{
    try
    {
        CreateProductFinder(static_cast<ProductID>(id), RemovalTool::ProgressCallback(),
                            RemovalTool::FinishedCallback());
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "(no exception)";
}

}  // namespace

TEST(CreateProductFinder, MakesOneFinderPerProductHeldByTheOneReference)
{
    // Ids 0 to 4 are accepted; the refusal test below shows that 5 and -1 are not.
    for (int id = 0; id <= 4; ++id)
    {
        SCOPED_TRACE(id);
        TrackedFinder tracked = Create(id);
        ASSERT_TRUE(tracked.finder);
        EXPECT_FALSE(tracked.alive.expired());

        ProductFinderRef copy = tracked.finder;
        tracked.finder.reset();
        EXPECT_FALSE(tracked.alive.expired()) << "a copy keeps the finder alive";
        copy.reset();
        EXPECT_TRUE(tracked.alive.expired()) << "the last release destroys the finder";
    }
}

TEST(CreateProductFinder, MovingAReferenceHandsItOver)
{
    TrackedFinder oldFinder = Create(VelkPdf7);
    TrackedFinder newFinder = Create(VelkPdf7);
    ProductFinderRef held = oldFinder.finder;
    oldFinder.finder.reset();

    // Move assignment takes over newFinder's reference and empties newFinder.finder. It releases
    // the finder held before, which dies, since oldFinder.finder was already reset.
    held = std::move(newFinder.finder);
    EXPECT_FALSE(newFinder.finder);
    EXPECT_TRUE(oldFinder.alive.expired()) << "the replaced finder is released once and destroyed";
    EXPECT_FALSE(newFinder.alive.expired());
    held.reset();
    EXPECT_TRUE(newFinder.alive.expired());
}

TEST(CreateProductFinder, RefusesIdsOutsideTheEnumeration)
{
    EXPECT_EQ("\"5\" is not valid ProductID enumeration", RefusalText(5));
    EXPECT_EQ("\"-1\" is not valid ProductID enumeration", RefusalText(-1));
    // The refused id appears in decimal between quotes, even at INT_MAX.
    EXPECT_EQ("\"2147483647\" is not valid ProductID enumeration", RefusalText(2147483647));
}

TEST(ProductFinder, NewFinderHasNoResults)
{
    TrackedFinder tracked = Create(VelkPdf6);

    // GetFoundProducts leaves existing rows in place, while the file and registry getters below
    // empty their vectors.
    std::vector<FoundProductRow> rows(1, FoundProductRow(3, L"kept"));
    tracked.finder->GetFoundProducts(rows);
    ASSERT_EQ(1u, rows.size()) << "rows already in the vector stay";
    EXPECT_EQ(L"kept", rows[0][0]);

    std::vector<std::wstring> files(2, L"old");
    tracked.finder->GetFoundFiles(files);
    EXPECT_TRUE(files.empty());

    std::vector<std::wstring> entries(2, L"old");
    tracked.finder->GetFoundRegistryEntries(entries);
    EXPECT_TRUE(entries.empty());
}
