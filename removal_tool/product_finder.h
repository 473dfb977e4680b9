#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "removal_tool/finder_system.h"
#include "removal_tool/finder_types.h"
#include "removal_tool/i_product_finder.h"
#include "removal_tool/product_definition.h"
#include "removal_tool/product_id.h"
#include "removal_tool/product_version.h"

namespace RemovalTool {

// The finder of product N. AddRef and Release stay pure: the concrete type is always
// Common::DerivedIntrusive<ProductFinder<N>>, made by CreateProductFinder.
//
// Search (with its SearchFileSystem and SearchRegistry) and Remove are defined in search.cpp and
// remove.cpp, each explicitly instantiated there for the five products.
template <ProductID N>
class ProductFinder : public IProductFinder
{
public:
    ProductFinder(const ProgressCallback& progress, const FinishedCallback& finished,
                  const FinderSystem& system = FinderSystem())
        : m_system(system), m_moduleNames(GetProductDefinition<N>().ModuleNames),
          m_moduleUpgradeCodes(GetProductDefinition<N>().ModuleUpgradeCodes),
          m_comClassIds(GetProductDefinition<N>().ComClassIds), m_typeLibIds(GetProductDefinition<N>().TypeLibIds),
          m_progress(progress), m_finished(finished)
    {
    }

    void Search() override;

    void GetFoundProducts(std::vector<FoundProductRow>& rows) override
    {
        for (const auto& found : m_foundProducts)
        {
            const auto name = m_moduleNames.find(found.first);
            if (name == m_moduleNames.end())
                continue;
            FoundProductRow row;
            row.push_back(name->second);
            row.push_back(found.second);
            row.push_back(GetProductVersion(found.second));
            rows.push_back(row);
        }
    }

    void GetFoundFiles(std::vector<std::wstring>& files) override { files = m_foundFiles; }

    void GetFoundRegistryEntries(std::vector<std::wstring>& entries) override { entries = m_foundRegistryEntries; }

    void Remove() override;

    // The module detection fills the found products from the module UpgradeCodes.
    const std::map<int, std::wstring>& GetModuleUpgradeCodes() const { return m_moduleUpgradeCodes; }

    std::map<int, std::wstring>& FoundProducts() { return m_foundProducts; }

protected:
    ~ProductFinder() = default;

private:
    void SearchFileSystem();
    void SearchRegistry();

    FinderSystem m_system;
    std::map<int, std::wstring> m_foundProducts;  // module id -> installed product code
    FoundFiles m_foundFiles;
    FoundRegistryEntries m_foundRegistryEntries;
    std::map<int, std::wstring> m_moduleNames;
    std::map<int, std::wstring> m_moduleUpgradeCodes;
    std::list<std::wstring> m_comClassIds;
    std::list<std::wstring> m_typeLibIds;
    ProgressCallback m_progress;
    FinishedCallback m_finished;
};

}  // namespace RemovalTool
