#pragma once

#include <string>
#include <vector>

#include "common/intrusive.h"
#include "removal_tool/finder_types.h"

namespace RemovalTool {

// One product's traces on this machine: search them, read them, remove them.
struct IProductFinder : public Common::IIntrusive
{
    virtual void Search() = 0;
    virtual void GetFoundProducts(std::vector<FoundProductRow>& rows) = 0;
    virtual void GetFoundFiles(std::vector<std::wstring>& files) = 0;
    virtual void GetFoundRegistryEntries(std::vector<std::wstring>& entries) = 0;
    virtual void Remove() = 0;

protected:
    ~IProductFinder() = default;
};

}  // namespace RemovalTool
