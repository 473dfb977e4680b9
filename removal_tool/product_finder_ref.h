#pragma once

#include <boost/intrusive_ptr.hpp>

#include "removal_tool/i_product_finder.h"

namespace RemovalTool {

inline void intrusive_ptr_add_ref(IProductFinder* finder)
{
    finder->AddRef();
}

inline void intrusive_ptr_release(IProductFinder* finder)
{
    finder->Release();
}

// Holds one reference to a finder: AddRef on copy, Release on drop; a move hands the reference over.
typedef boost::intrusive_ptr<IProductFinder> ProductFinderRef;

}  // namespace RemovalTool
