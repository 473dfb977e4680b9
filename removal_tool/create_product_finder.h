#pragma once

#include "removal_tool/finder_types.h"
#include "removal_tool/product_finder_ref.h"
#include "removal_tool/product_id.h"

// A new finder for the product, holding the one reference returned. Throws std::runtime_error
// ("\"5\" is not valid ProductID enumeration") for an id outside 0-4.
RemovalTool::ProductFinderRef CreateProductFinder(ProductID id, const RemovalTool::ProgressCallback& progress,
                                                  const RemovalTool::FinishedCallback& finished);
