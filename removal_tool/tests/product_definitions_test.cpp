/*
 * Checks each product's definition against a table of expected texts, registry key names and table
 * sizes. It also checks that the GUIDs of all products are distinct, except for one module upgrade
 * code that two products share. Definition turns a runtime id into the matching template instance,
 * so both tests can loop over kProducts. IsRegistryGuid is the format check for upgrade codes, COM
 * ids and the uninstall keys that are GUIDs.
 */
#include "removal_tool/product_definition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <set>
#include <string>
#include <vector>

using RemovalTool::GetProductDefinition;
using RemovalTool::ProductDefinition;

namespace {

// Any id other than the first four yields the definition of PdfDraftwise2.
const ProductDefinition& Definition(int id)
{
    switch (id)
    {
    case VelkPdf5:
        return GetProductDefinition<VelkPdf5>();
    case VelkPdf6:
        return GetProductDefinition<VelkPdf6>();
    case VelkPdf7:
        return GetProductDefinition<VelkPdf7>();
    case PdfDraftwise:
        return GetProductDefinition<PdfDraftwise>();
    default:
        return GetProductDefinition<PdfDraftwise2>();
    }
}

// Accepts only the braced upper-case form: 38 characters, hyphens at positions 9, 14, 19 and 24,
// and the digits 0-9 or A-F everywhere else. A lower-case a to f therefore fails.
bool IsRegistryGuid(const std::wstring& s)
{
    if (s.size() != 38 || s.front() != L'{' || s.back() != L'}')
        return false;
    for (size_t i = 1; i < 37; ++i)
    {
        const bool hyphen = (i == 9 || i == 14 || i == 19 || i == 24);
        const wchar_t c = s[i];
        if (hyphen ? c != L'-' : !((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F')))
            return false;
    }
    return true;
}

// Every UninstallKey starts with this prefix; the rest of the key is either a fixed name or a
// GUID.
const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// One row for each product. modules, classIds and typeLibIds are expected counts, and a count of
// zero means the list holds only an empty id.
struct Expected
{
    ProductID id;
    const wchar_t* name;
    const wchar_t* secondary;
    const wchar_t* company;
    const wchar_t* process;
    const wchar_t* uninstallName;  // nullptr: a GUID
    size_t modules;
    size_t classIds;
    size_t typeLibIds;
};

const Expected kProducts[] = {
    {VelkPdf5, L"Velk PDF 5", L"", L"Tarvo Software", L"Velk PDF 5.exe", nullptr, 1, 0, 0},
    {VelkPdf6, L"Velk PDF 6", L"", L"OSKA_Software_Limited", L"Velk PDF 6.exe", L"Velk6", 11, 17, 16},
    {VelkPdf7, L"Velk PDF 7", L"Velk Manager", L"OSKA Software", L"velk.exe", L"Velk7", 12, 32, 18},
    {PdfDraftwise, L"PDF Draftwise", L"", L"", L"PDF Draftwise.exe", nullptr, 1, 0, 0},
    {PdfDraftwise2, L"PDF Draftwise 2", L"", L"", L"PDF Draftwise 2.exe", L"PDF Draftwise 2", 11, 17, 16},
};

// Indexed by module id. A product with n modules uses the first n names, so Velk PDF 6 with 11
// modules stops before "Velk Manager".
const wchar_t* const kModuleNames[] = {
    L"Main module",    L"Business module", L"OCR module",  L"Forms module",  L"Secure and sign module",
    L"Convert module", L"Create module",   L"Edit module", L"Insert module", L"Review module",
    L"Font package",   L"Velk Manager"};

}  // namespace

TEST(ProductDefinitions, TextsAndTableSizes)
{
    for (const Expected& e : kProducts)
    {
        SCOPED_TRACE(e.name);
        const ProductDefinition& d = Definition(e.id);
        EXPECT_EQ(e.name, d.ProductName);
        EXPECT_EQ(e.secondary, d.SecondaryTerm);
        EXPECT_EQ(e.company, d.CompanyFolder);
        EXPECT_EQ(e.process, d.ProcessName);
        // ASSERT stops the checks for this product when the prefix is missing, because the substr
        // below would then cut out the wrong part of the key.
        ASSERT_EQ(0u, d.UninstallKey.find(kUninstallRoot));
        const std::wstring keyName = d.UninstallKey.substr(wcslen(kUninstallRoot));
        if (e.uninstallName)
            EXPECT_EQ(e.uninstallName, keyName);
        else
            EXPECT_TRUE(IsRegistryGuid(keyName)) << keyName;

        // Modules 0..n-1 with their fixed names, then the extra id mapped to the empty string in both maps.
        ASSERT_EQ(e.modules + 1, d.ModuleUpgradeCodes.size());
        ASSERT_EQ(e.modules + 1, d.ModuleNames.size());
        // The loop runs up to modules inclusive, so the trailing empty entry is checked too; Velk
        // PDF 5, for example, has ids 0 and 1.
        for (size_t id = 0; id <= e.modules; ++id)
        {
            const int key = static_cast<int>(id);
            ASSERT_EQ(1u, d.ModuleUpgradeCodes.count(key));
            ASSERT_EQ(1u, d.ModuleNames.count(key));
            if (id == e.modules)
            {
                EXPECT_EQ(L"", d.ModuleUpgradeCodes.at(key));
                EXPECT_EQ(L"", d.ModuleNames.at(key));
            }
            else
            {
                EXPECT_TRUE(IsRegistryGuid(d.ModuleUpgradeCodes.at(key))) << d.ModuleUpgradeCodes.at(key);
                EXPECT_EQ(kModuleNames[id], d.ModuleNames.at(key));
            }
        }

        // No COM entries: a single empty id in each list.
        const std::list<std::wstring> none(1, L"");
        // Pairs each list with its expected count, so one loop checks both the class ids and the
        // type library ids.
        for (const auto& list :
             {std::make_pair(&d.ComClassIds, e.classIds), std::make_pair(&d.TypeLibIds, e.typeLibIds)})
        {
            if (list.second == 0)
            {
                EXPECT_EQ(none, *list.first);
                continue;
            }
            ASSERT_EQ(list.second, list.first->size());
            // The lists must be kept in ascending std::wstring order.
            EXPECT_TRUE(std::is_sorted(list.first->begin(), list.first->end()));
            for (const std::wstring& id : *list.first)
                EXPECT_TRUE(IsRegistryGuid(id)) << id;
        }
    }
}

TEST(ProductDefinitions, GuidsAreDistinctExceptTheSharedBusinessModule)
{
    // Gathers every non-empty GUID of every product, including the uninstall keys that are GUIDs.
    std::vector<std::wstring> all;
    for (const Expected& e : kProducts)
    {
        const ProductDefinition& d = Definition(e.id);
        for (const auto& m : d.ModuleUpgradeCodes)
            if (!m.second.empty())
                all.push_back(m.second);
        for (const std::wstring& id : d.ComClassIds)
            if (!id.empty())
                all.push_back(id);
        for (const std::wstring& id : d.TypeLibIds)
            if (!id.empty())
                all.push_back(id);
        if (!e.uninstallName)
            all.push_back(d.UninstallKey.substr(wcslen(kUninstallRoot)));
    }
    // 36 module codes (1+11+12+1+11), 66 class ids (17+32+17), 50 type library ids (16+18+16), and
    // the GUID uninstall keys of Velk PDF 5 and PDF Draftwise: 154 in all.
    ASSERT_EQ(36u + 66u + 50u + 2u, all.size());

    const std::set<std::wstring> distinct(all.begin(), all.end());
    // One fewer than 154 means that exactly one value appears twice; the next line names it.
    EXPECT_EQ(153u, distinct.size());
    // Module 1 is "Business module", and Velk PDF 6 and PDF Draftwise 2 share its upgrade code.
    EXPECT_EQ(Definition(VelkPdf6).ModuleUpgradeCodes.at(1), Definition(PdfDraftwise2).ModuleUpgradeCodes.at(1));
}
