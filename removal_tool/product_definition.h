#pragma once

#include <list>
#include <map>
#include <string>

#include "removal_tool/product_id.h"

namespace RemovalTool {

// Everything that sets one product apart from another. The definitions are constant data built before
// the entry point runs and never released, so worker threads may read them at any time.
struct ProductDefinition
{
    std::wstring ProductName;    // folder, shortcut and registry key name; first registry search term
    std::wstring SecondaryTerm;  // second registry search term, may be empty
    std::wstring CompanyFolder;  // company folder under the application data folders, may be empty
    std::wstring ProcessName;    // executable file name, ended before a removal
    std::wstring UninstallKey;   // full path under HKEY_LOCAL_MACHINE
    std::map<int, std::wstring> ModuleUpgradeCodes;  // module id -> Windows Installer UpgradeCode
    std::map<int, std::wstring> ModuleNames;         // module id -> display name (same ids)
    std::list<std::wstring> ComClassIds;             // ascending; an empty entry is skipped
    std::list<std::wstring> TypeLibIds;              // ascending; an empty entry is skipped
};

// The definition of product N, bound at build time.
template <ProductID N>
const ProductDefinition& GetProductDefinition();

template <>
const ProductDefinition& GetProductDefinition<VelkPdf5>();
template <>
const ProductDefinition& GetProductDefinition<VelkPdf6>();
template <>
const ProductDefinition& GetProductDefinition<VelkPdf7>();
template <>
const ProductDefinition& GetProductDefinition<PdfDraftwise>();
template <>
const ProductDefinition& GetProductDefinition<PdfDraftwise2>();

}  // namespace RemovalTool
