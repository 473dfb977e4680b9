/*
 * Collects what a finder reports through its progress and finished callbacks, and takes snapshots
 * of its found lists. FinderRecorder binds its own methods as the two callbacks, either through
 * CreateProductFinder or directly around ProductFinder<N> with a given FinderSystem. FoundLists
 * reads the three result lists once, at construction, so tests can compare them with ==.
 */
#pragma once

// Records what a finder reports through its two callbacks.

#include <boost/bind/bind.hpp>

#include <string>
#include <vector>

#include "common/derived_intrusive.h"
#include "removal_tool/create_product_finder.h"
#include "removal_tool/product_finder.h"

struct FinderRecorder
{
    std::vector<std::wstring> progress;
    std::vector<bool> finished;                                 // the flag of every finished call
    std::vector<RemovalTool::FailedDeletions> failedDeletions;  // the map of every finished call

    void OnProgress(const std::wstring& text) { progress.push_back(text); }
    void OnFinished(bool removal, RemovalTool::FailedDeletions& failed)
    {
        finished.push_back(removal);
        // The map comes by reference, so a copy is kept for checks after the call returns.
        failedDeletions.push_back(failed);
    }

    RemovalTool::ProductFinderRef Create(ProductID id)
    {
        using boost::placeholders::_1;
        using boost::placeholders::_2;
        // The callbacks hold a raw this, so the recorder must outlive the finder and stay at the
        // same address.
        return CreateProductFinder(id, boost::bind(&FinderRecorder::OnProgress, this, _1),
                                   boost::bind(&FinderRecorder::OnFinished, this, _1, _2));
    }

    // A finder of product N that works on the given file system and installer library.
    template <ProductID N>
    RemovalTool::ProductFinderRef CreateOn(const RemovalTool::FinderSystem& system)
    {
        using boost::placeholders::_1;
        using boost::placeholders::_2;
        // Builds ProductFinder<N> directly, wrapped in DerivedIntrusive, so a test can choose the
        // system it works on.
        return RemovalTool::ProductFinderRef(new Common::DerivedIntrusive<RemovalTool::ProductFinder<N>>(
            boost::bind(&FinderRecorder::OnProgress, this, _1), boost::bind(&FinderRecorder::OnFinished, this, _1, _2),
            system));
    }
};

struct FoundLists
{
    std::vector<RemovalTool::FoundProductRow> products;
    std::vector<std::wstring> files;
    std::vector<std::wstring> registryEntries;

    explicit FoundLists(RemovalTool::IProductFinder& finder)
    {
        finder.GetFoundProducts(products);
        finder.GetFoundFiles(files);
        finder.GetFoundRegistryEntries(registryEntries);
    }

    bool operator==(const FoundLists& other) const
    {
        return products == other.products && files == other.files && registryEntries == other.registryEntries;
    }
};
