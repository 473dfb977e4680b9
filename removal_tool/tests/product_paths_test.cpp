/*
 * Checks the folder and registry paths built for each product against the machine's standard
 * folders. These are written out here as literals, plus a roaming folder derived from USERPROFILE.
 * Folder results end with a backslash and registry keys do not. Products without a company folder
 * yield empty strings.
 */
#include "removal_tool/product_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace RemovalTool;

namespace {

// Returns an empty string when the variable is unset or needs MAX_PATH characters or more, because
// GetEnvironmentVariableW then returns the size it would need.
std::wstring Environment(const wchar_t* name)
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? buffer : L"";
}

// The machine's folders as this test program sees them (the 64-bit view under Wine).
const std::wstring kProgramFiles = L"C:\\Program Files";
const std::wstring kProgramData = L"C:\\ProgramData";
const std::wstring kCommonPrograms = L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";

// Empty when USERPROFILE is unset. The first test asserts against that, so its expectations do not
// end up comparing with a bare "\Velk PDF 7\".
std::wstring RoamingAppData()
{
    const std::wstring profile = Environment(L"USERPROFILE");
    return profile.empty() ? L"" : profile + L"\\AppData\\Roaming";
}

}  // namespace

TEST(ProductPaths, VelkPdf7)
{
    const std::wstring roaming = RoamingAppData();
    ASSERT_FALSE(roaming.empty());
    EXPECT_EQ(kProgramFiles + L"\\Velk PDF 7\\", GetProgramFilesFolder<VelkPdf7>());
    EXPECT_EQ(kProgramData + L"\\Velk PDF 7\\", GetCommonAppDataFolder<VelkPdf7>());
    EXPECT_EQ(roaming + L"\\Velk PDF 7\\", GetAppDataFolder<VelkPdf7>());
    EXPECT_EQ(kCommonPrograms + L"\\Velk PDF 7\\", GetCommonProgramsFolder<VelkPdf7>());
    // The company folder comes from the definition's CompanyFolder, which for this product is
    // "OSKA Software".
    EXPECT_EQ(kProgramData + L"\\OSKA Software\\", GetCommonAppDataCompanyFolder<VelkPdf7>());
    EXPECT_EQ(roaming + L"\\OSKA Software\\", GetAppDataCompanyFolder<VelkPdf7>());
    EXPECT_EQ(kProgramData + L"\\Velk PDF 7\\Installation\\Statistics.dll", GetStatisticsDllPath<VelkPdf7>());
    EXPECT_EQ(L"Software\\Velk PDF 7", GetSoftwareKey<VelkPdf7>());
    EXPECT_EQ(L".DEFAULT\\Software\\Velk PDF 7", GetDefaultUserSoftwareKey<VelkPdf7>());
}

TEST(ProductPaths, CompanyFoldersOfVelkPdf5And6)
{
    const std::wstring roaming = RoamingAppData();
    EXPECT_EQ(kProgramData + L"\\Tarvo Software\\", GetCommonAppDataCompanyFolder<VelkPdf5>());
    EXPECT_EQ(roaming + L"\\Tarvo Software\\", GetAppDataCompanyFolder<VelkPdf5>());
    EXPECT_EQ(kProgramData + L"\\OSKA_Software_Limited\\", GetCommonAppDataCompanyFolder<VelkPdf6>());
    EXPECT_EQ(roaming + L"\\OSKA_Software_Limited\\", GetAppDataCompanyFolder<VelkPdf6>());
    EXPECT_EQ(kProgramFiles + L"\\Velk PDF 5\\", GetProgramFilesFolder<VelkPdf5>());
    EXPECT_EQ(L"Software\\Velk PDF 6", GetSoftwareKey<VelkPdf6>());
}

TEST(ProductPaths, NoCompanyFoldersForTheDraftwiseProducts)
{
    // An empty company name yields no folder at all, not the bare ProgramData folder.
    EXPECT_EQ(L"", GetCommonAppDataCompanyFolder<PdfDraftwise>());
    EXPECT_EQ(L"", GetAppDataCompanyFolder<PdfDraftwise>());
    EXPECT_EQ(L"", GetCommonAppDataCompanyFolder<PdfDraftwise2>());
    EXPECT_EQ(L"", GetAppDataCompanyFolder<PdfDraftwise2>());
    EXPECT_EQ(kProgramData + L"\\PDF Draftwise 2\\", GetCommonAppDataFolder<PdfDraftwise2>());
}

TEST(ProductPaths, SharedFolders)
{
    EXPECT_EQ(RoamingAppData() + L"\\Microsoft\\Internet Explorer\\Quick Launch\\", GetQuickLaunchFolder());
    const std::wstring desktop = GetCommonDesktopFolder();
    ASSERT_FALSE(desktop.empty());
    // Unlike the product folders, the common desktop has no trailing backslash, and the folder
    // must exist.
    EXPECT_NE(L'\\', desktop.back());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(desktop.c_str()));
}
