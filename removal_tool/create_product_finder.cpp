/*
 * Maps a product id known only at run time to the ProductFinder instantiation compiled for it.
 * Each case wraps its finder in Common::DerivedIntrusive and hands it to a ProductFinderRef; an id
 * with no case throws.
 */
#include "removal_tool/create_product_finder.h"

#include <boost/format.hpp>

#include <stdexcept>

#include "common/derived_intrusive.h"
#include "removal_tool/product_finder.h"

namespace {

// N must be a compile-time constant, so each case below instantiates its own finder type.
template <ProductID N>
RemovalTool::ProductFinderRef MakeFinder(const RemovalTool::ProgressCallback& progress,
                                         const RemovalTool::FinishedCallback& finished)
{
    return RemovalTool::ProductFinderRef(
        new Common::DerivedIntrusive<RemovalTool::ProductFinder<N>>(progress, finished));
}

}  // namespace

RemovalTool::ProductFinderRef CreateProductFinder(ProductID id, const RemovalTool::ProgressCallback& progress,
                                                  const RemovalTool::FinishedCallback& finished)
{
    switch (static_cast<unsigned int>(id))
    {
    case VelkPdf5:
        return MakeFinder<VelkPdf5>(progress, finished);
    case VelkPdf6:
        return MakeFinder<VelkPdf6>(progress, finished);
    case VelkPdf7:
        return MakeFinder<VelkPdf7>(progress, finished);
    case PdfDraftwise:
        return MakeFinder<PdfDraftwise>(progress, finished);
    case PdfDraftwise2:
        return MakeFinder<PdfDraftwise2>(progress, finished);
    // The message prints the id as a signed number, e.g. "9" for an id of 9.
    default:
        throw std::runtime_error(
            (boost::format("\"%1%\" is not valid ProductID enumeration") % static_cast<int>(id)).str());
    }
}
