/*
 * Builds the constant description of each of the five products: its names, uninstall key, module
 * tables and COM identifiers. Each private Make function fills one ProductDefinition by value, and
 * the matching GetProductDefinition specialization copies it once into a heap object held by a
 * function-local static pointer. The objects are never deleted, so no destructor runs at process
 * exit and every reference handed out stays valid for the program's whole life. A namespace-scope
 * initializer calls all five getters during static initialization, so each first construction
 * happens before the entry point, while only one thread runs.
 */
#include "removal_tool/product_definition.h"

#include <boost/assign/list_of.hpp>

namespace RemovalTool {
namespace {

using boost::assign::list_of;
using boost::assign::map_list_of;
using ModuleTable = std::map<int, std::wstring>;
using IdList = std::list<std::wstring>;

// Ends with a backslash, so appending a key name gives a full path; for VelkPdf6 the result is
// "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velk6".
const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// A product with only the main module and no COM class or type library ids; its uninstall entry is
// named by a braced GUID.
ProductDefinition MakeVelkPdf5()
{
    ProductDefinition d;
    d.ProductName = L"Velk PDF 5";
    // Empty: the product name is the only registry search term.
    d.SecondaryTerm = L"";
    // Differs from the product name; it is joined under both the common and the per-user
    // application data folders.
    d.CompanyFolder = L"Tarvo Software";
    // Compared exactly, letter case included, with the names of running executables, so it must
    // keep the file name's case.
    d.ProcessName = L"Velk PDF 5.exe";
    d.UninstallKey = std::wstring(kUninstallRoot) + L"{30CC6926-9215-4B03-8578-15A76B43F751}";
    // The same ids must appear in ModuleNames, since GetFoundProducts drops any found id that has
    // no name.
    d.ModuleUpgradeCodes =
        map_list_of(0, L"{CAC16A56-C65C-41E0-8090-FE28873C1100}")(1, L"")
            .convert_to_container<ModuleTable>();  // no module: never related to an installed product
    // Id 1 has an empty name to pair with its empty UpgradeCode.
    d.ModuleNames = map_list_of(0, L"Main module")(1, L"").convert_to_container<ModuleTable>();
    // A single empty entry, which the users of this list skip, stands for no ids at all.
    d.ComClassIds = list_of(L"").convert_to_container<IdList>();  // none
    d.TypeLibIds = list_of(L"").convert_to_container<IdList>();   // none
    return d;
}

// Eleven real modules, ids 0 to 10, each with a Windows Installer UpgradeCode, plus 17 COM class
// ids and 16 type library ids that each finder of this product copies.
ProductDefinition MakeVelkPdf6()
{
    ProductDefinition d;
    d.ProductName = L"Velk PDF 6";
    d.SecondaryTerm = L"";
    // Written with underscores and joined into paths exactly as written.
    d.CompanyFolder = L"OSKA_Software_Limited";
    d.ProcessName = L"Velk PDF 6.exe";
    // A plain key name rather than a braced GUID.
    d.UninstallKey = std::wstring(kUninstallRoot) + L"Velk6";
    // Ids 0 to 10 are modules; id 11, with the empty UpgradeCode, is the placeholder.
    d.ModuleUpgradeCodes =
        map_list_of(0, L"{C0B65E00-16BC-440A-883B-7E7873518B92}")(1, L"{46BD64B7-93F4-40E6-8F12-EE8898FBEA8E}")(
            2, L"{7A98E315-8EFE-4CDD-B2B4-987DC2703333}")(3, L"{2BB7CD57-D3EE-407B-B0EA-D4D68589A7FE}")(
            4, L"{0E1AE07E-A559-4FC3-BFA2-8993F3F3010F}")(5, L"{29E7E75B-30C9-4429-9626-617E53610A12}")(
            6, L"{C5E93DF9-A8B7-4140-8959-206F8C7C625E}")(7, L"{C64C9FEC-592A-40DE-878B-227B2C326EDE}")(
            8, L"{2BEDB43C-C325-4137-9CDE-5AB2D8C278CE}")(9, L"{FA63A67E-F35C-4EAB-B0F4-2B4A4C6AF5E7}")(
            10, L"{75241AD9-A609-4F1E-BAE5-91C41062061F}")(11, L"")
            .convert_to_container<ModuleTable>();  // no module: never related to an installed product
    // For example, a found id 2 shows as "OCR module" in the rows GetFoundProducts builds; id 11's
    // empty name matches its empty UpgradeCode.
    d.ModuleNames = map_list_of(0, L"Main module")(1, L"Business module")(2, L"OCR module")(3, L"Forms module")(
                        4, L"Secure and sign module")(5, L"Convert module")(6, L"Create module")(7, L"Edit module")(
                        8, L"Insert module")(9, L"Review module")(10, L"Font package")(11, L"")
                        .convert_to_container<ModuleTable>();
    // 17 entries, kept in ascending order as ProductDefinition requires.
    d.ComClassIds = list_of(L"{1E456CA2-3E8D-49D4-BAD4-A84674AF9F45}")(L"{1EE7D717-DE53-4B26-8203-7C7EDFFF9DA9}")(
                        L"{31272D4F-56BC-4E71-A4C8-7EF203B80C1B}")(L"{3530FFC8-2F64-4A5B-A2DC-4595C665B274}")(
                        L"{3BBD979A-2827-4932-9D9E-4E97947E19C9}")(L"{48FB8AE2-A03E-4723-8675-0D84E8F86364}")(
                        L"{6AF2CFC5-E033-4FA3-9C73-353FB8CDBC9B}")(L"{7811D2DA-8BC6-4C1D-B69C-B60732961013}")(
                        L"{80CF9F4B-38D6-4A2D-8189-51D6ADA43EF2}")(L"{9353C2AF-D7A4-4AB4-B5C4-17B181899AAD}")(
                        L"{9D6193D6-B199-469D-A490-A3C40FF6FEA2}")(L"{AFAAD05F-8133-402F-B07D-5897486076BD}")(
                        L"{BA88929F-8078-4E10-8642-FDB5FAE3EA55}")(L"{C3873AB8-F720-4306-820A-5C8AE642D048}")(
                        L"{C7046DCD-8E86-4984-839B-917C83A73572}")(L"{E8F69AF6-FF84-4F1A-9F18-BE498A66C90C}")(
                        L"{F4AD49B7-137F-463A-91C4-A9C2EAD9B386}")
                        .convert_to_container<IdList>();
    // 16 entries, ascending as well.
    d.TypeLibIds = list_of(L"{18E3D3FF-5002-443E-9348-85879870C94B}")(L"{4B75E617-590E-4E78-BECE-377A97FE47A8}")(
                       L"{539A2736-D194-4F3F-804A-1C2EF194E7E6}")(L"{58D4A56A-EB4C-49CD-9ACB-A1D7508C9810}")(
                       L"{592AC622-72BE-4D6C-8C88-F6F89EEFA16D}")(L"{5EF08F16-9DDE-4C1E-A960-B28E59BEE488}")(
                       L"{654374F0-996F-45F6-895B-F4FD3ECE76B5}")(L"{73964423-E9CC-40BE-9E9B-5307842B68EE}")(
                       L"{7EE6170B-BAAB-4C55-BAC0-9941AA8F9798}")(L"{A3E9EDA0-BA1C-4C54-8B75-AC05AD42B49F}")(
                       L"{AA205950-C89E-4C57-B223-43B9881FD2AA}")(L"{B437E50A-411E-4283-BA8B-E0AAD726E2F5}")(
                       L"{B4A2C6EF-0D4F-4369-86EC-7C792B7DFFBF}")(L"{D32EE83C-4E9C-4643-8656-4BDD27379755}")(
                       L"{E8C2885A-AE79-4470-AC3F-17221B560C88}")(L"{FE1C4EE4-D825-4478-B273-E1A7337C26ED}")
                       .convert_to_container<IdList>();
    return d;
}

// Adds a twelfth module, id 11, whose display name equals the secondary search term.
ProductDefinition MakeVelkPdf7()
{
    ProductDefinition d;
    d.ProductName = L"Velk PDF 7";
    // Second registry search term; also the display name of module 11 below.
    d.SecondaryTerm = L"Velk Manager";
    d.CompanyFolder = L"OSKA Software";
    // Lower-case and unlike the product name; matched exactly, so its case must stay as is.
    d.ProcessName = L"velk.exe";
    d.UninstallKey = std::wstring(kUninstallRoot) + L"Velk7";
    // Ids 0 to 11 are real modules; id 12 is the empty one.
    d.ModuleUpgradeCodes =
        map_list_of(0, L"{F1A62E7B-5C6F-4800-9B32-8806F0C98520}")(1, L"{58F1D79E-0059-4BBB-91D3-DB00983EB341}")(
            2, L"{00CDB314-3CD4-4042-97F0-C8F5AB150C49}")(3, L"{A2BCE69E-DB4F-4406-B7F4-E5BD53906029}")(
            4, L"{522FEDF6-5EEB-4EC3-B2AF-8388C4EBD683}")(5, L"{BF08A7C3-0623-4E6E-89CD-97D0CF7DC845}")(
            6, L"{F9E3649B-D046-45C5-98A4-D0023087BE26}")(7, L"{D8C86D92-873E-48F8-B05D-596B7F1DC8FE}")(
            8, L"{AF4CC02D-FD50-4BE6-9BD4-BA18EB513CFD}")(9, L"{E9FEABAE-47E3-469A-A927-B181E851C781}")(
            10, L"{53611ECF-00DD-4B3A-81CC-8CB004ABB954}")(11, L"{F3FCCD7A-3E3D-4330-87BE-F835F68EFC55}")(12, L"")
            .convert_to_container<ModuleTable>();  // no module: never related to an installed product
    // Same names as version 6 for ids 0 to 10, then "Velk Manager" at 11 and the empty name at 12.
    d.ModuleNames = map_list_of(0, L"Main module")(1, L"Business module")(2, L"OCR module")(3, L"Forms module")(
                        4, L"Secure and sign module")(5, L"Convert module")(6, L"Create module")(7, L"Edit module")(
                        8, L"Insert module")(9, L"Review module")(10, L"Font package")(11, L"Velk Manager")(12, L"")
                        .convert_to_container<ModuleTable>();
    // 32 class ids in ascending order.
    d.ComClassIds = list_of(L"{031E6427-0BCF-4A2F-AC70-89A044683027}")(L"{095A1902-77D6-4999-B0B9-FBA91E058A18}")(
                        L"{1240CE5D-11CE-482D-9A88-0D1E58B0C409}")(L"{20DCD6D9-F567-452B-9CD1-21F721C2DDA6}")(
                        L"{23A5ECC2-7665-4059-B5B9-8B42CB6B715D}")(L"{2E623774-ED8F-4D53-98BF-EB21F971BAEE}")(
                        L"{31DE1969-BF40-4834-BD7C-82E03064F052}")(L"{36965E7B-ED11-4F68-845A-AA675DD93769}")(
                        L"{3B22BE06-BE94-4A7F-9F25-369D78F5573B}")(L"{48A914D6-B353-4DEE-ACF9-87F7E05C0DDD}")(
                        L"{6B20328D-BCB0-48B3-8096-E3DD924BA10B}")(L"{6FF84F53-9E77-448F-818C-65A01C87DE15}")(
                        L"{78772663-B7E7-412E-B838-3DED05E960DC}")(L"{7E08DAC9-52F8-44A9-B8D3-5DDB48E8F996}")(
                        L"{82D73AF7-60E0-4508-8AE8-1412305C3DD0}")(L"{85C842B5-0B83-49FA-A8B0-1CCC8AEA1838}")(
                        L"{870CBCFB-F905-4B21-B152-1D6D31729B4C}")(L"{94DFE884-BD08-49AC-A89E-6EC14841BCEF}")(
                        L"{9ABA35B4-17E0-4CA4-BE5E-10E1B66965D3}")(L"{C4B3470A-D3D5-4091-9BAE-D608CC0BEE05}")(
                        L"{D085137A-F930-4FA2-90D1-9521BA4B914B}")(L"{DA32EF46-21A3-4F53-8DC1-3C89285AB1B6}")(
                        L"{E5C5AA1B-326A-4895-AB78-83D66BFC498D}")(L"{EB169A0B-8CA1-4C2E-8B1C-7BD5F37BFC98}")(
                        L"{EC779F60-5E0B-42C0-864A-D744288B67BD}")(L"{EFC18231-6B08-428C-B949-EDD8BF95EFDF}")(
                        L"{F0755BCE-2096-4B68-B27F-51BBDABEC8BF}")(L"{F083C355-95DD-45E6-905F-D69CE64D94F3}")(
                        L"{F78AB92B-F33A-4144-A0AC-B5012C7283F3}")(L"{F8583889-60C2-462B-944D-AFE8DA07195A}")(
                        L"{F89B132F-8714-4AC1-A70F-AD2E5B1E0C99}")(L"{FCB3F3FC-364C-4407-8B96-E52145106EEA}")
                        .convert_to_container<IdList>();
    // 18 type library ids in ascending order.
    d.TypeLibIds = list_of(L"{0388BC89-18DA-4CF9-A0C8-939F68F6DB31}")(L"{08FDA2F0-56E3-41F1-A860-2ADC7AF515DD}")(
                       L"{0D10251F-2E7A-4808-AAAA-E038D0010984}")(L"{11CB61C0-524C-4E5D-97FD-7A3BDCAA3B0C}")(
                       L"{1D704697-2A4A-469F-891C-956FD4B7ECFA}")(L"{2093EC5F-FAB1-4B48-8E66-4FA0D47231BB}")(
                       L"{21460CB1-2423-4449-B43E-253A4FFCE26F}")(L"{528CC1A2-55D2-4DCD-8B2E-B26C22C25B42}")(
                       L"{5F03B988-694F-47AC-A7FE-26D0563EBD18}")(L"{799A821A-360D-4727-B390-933AE9616E22}")(
                       L"{945C65F5-3874-4D6E-8B79-364B91B03F8C}")(L"{ADEE20FD-EAF9-4E40-A718-51CCE518D88E}")(
                       L"{B4B81EAB-F2B9-4D6F-B4F1-C40DB53A075F}")(L"{B9859082-F83E-4BEF-BEE7-8458718BACA7}")(
                       L"{BDE92A16-EABC-4B7B-B631-258BEB840A92}")(L"{CE407108-4CB0-4BAE-A942-336D01C5B2DF}")(
                       L"{F80AF236-F215-4FB9-9382-9BF433A2EBB4}")(L"{FFC866AF-03EC-40A3-AD63-DE7AC14CBD44}")
                       .convert_to_container<IdList>();
    return d;
}

// Laid out like VelkPdf5: main module only and no COM ids, but also no company folder.
ProductDefinition MakePdfDraftwise()
{
    ProductDefinition d;
    d.ProductName = L"PDF Draftwise";
    d.SecondaryTerm = L"";
    // Empty: the company-folder getters in product_paths.h then return the empty string for this
    // product.
    d.CompanyFolder = L"";
    d.ProcessName = L"PDF Draftwise.exe";
    // Uninstall entry named by a braced GUID.
    d.UninstallKey = std::wstring(kUninstallRoot) + L"{DACE0051-7F72-4666-A5B7-90BED5BA3515}";
    d.ModuleUpgradeCodes =
        map_list_of(0, L"{32C928AF-1665-4AAE-A2EA-EBBBCEE735C1}")(1, L"")
            .convert_to_container<ModuleTable>();  // no module: never related to an installed product
    d.ModuleNames = map_list_of(0, L"Main module")(1, L"").convert_to_container<ModuleTable>();
    d.ComClassIds = list_of(L"").convert_to_container<IdList>();  // none
    d.TypeLibIds = list_of(L"").convert_to_container<IdList>();   // none
    return d;
}

// Same module ids and names as VelkPdf6 (0 to 10 plus the empty 11), with 17 class ids and 16 type
// library ids.
ProductDefinition MakePdfDraftwise2()
{
    ProductDefinition d;
    d.ProductName = L"PDF Draftwise 2";
    d.SecondaryTerm = L"";
    // No company folder, as for PDF Draftwise.
    d.CompanyFolder = L"";
    d.ProcessName = L"PDF Draftwise 2.exe";
    // Uninstall key named after the product itself, spaces included.
    d.UninstallKey = std::wstring(kUninstallRoot) + L"PDF Draftwise 2";
    d.ModuleUpgradeCodes =
        map_list_of(0, L"{F2775385-5D3F-43B9-8DE8-DBCD7CB8A96A}")(1, L"{46BD64B7-93F4-40E6-8F12-EE8898FBEA8E}")(
            2, L"{654F916E-895C-4DBB-AC4D-43436A5DADC2}")(3, L"{DC1B0E76-79A4-4D69-AC57-0D1EFB953898}")(
            4, L"{D8A403BE-BC3D-4736-887D-715BE3CB1D01}")(5, L"{6A496A9E-1527-45C5-88BF-641DC2741F15}")(
            6, L"{F0B7109A-6B7F-4D3C-BF51-E39E2D808F77}")(7, L"{A00D4063-9D07-429B-AFB2-9C55AAF054AC}")(
            8, L"{17B3C217-7C18-4B18-A177-034582EC7AD5}")(9, L"{0BCD6F92-CCE2-42C1-8A8B-31E4FB5BED3A}")(
            10, L"{DA9F250C-3515-40FC-BB23-A4F5E0DA346D}")(11, L"")
            .convert_to_container<ModuleTable>();  // no module: never related to an installed product
    d.ModuleNames = map_list_of(0, L"Main module")(1, L"Business module")(2, L"OCR module")(3, L"Forms module")(
                        4, L"Secure and sign module")(5, L"Convert module")(6, L"Create module")(7, L"Edit module")(
                        8, L"Insert module")(9, L"Review module")(10, L"Font package")(11, L"")
                        .convert_to_container<ModuleTable>();
    // 17 class ids, ascending.
    d.ComClassIds = list_of(L"{01C6D0FE-C8AD-4527-AD8A-8E6430B445A4}")(L"{03E80CC4-4872-440A-A1F5-000F02E28A7A}")(
                        L"{0DDB94D0-D30D-4D8A-9815-CF00A2D67854}")(L"{0E0FF377-42AF-46EA-8861-3333373E28D3}")(
                        L"{11AB9B24-C433-488E-A053-472008ED1F36}")(L"{2BF0E3C1-9E4C-46C2-BCCA-6007DBDE097B}")(
                        L"{3BDEE9FA-09BD-43C7-831C-3D9434DA70E8}")(L"{61F10473-697E-4285-ABBE-5B927845B1FD}")(
                        L"{9B00C735-E469-4C59-BEDA-FF8AADA52B25}")(L"{B5637D10-D15B-4B4C-9CF9-273BC28DC700}")(
                        L"{BFAFC336-BCCA-4756-A246-25DFFFA171F1}")(L"{C2DD3222-EAFE-41DD-8122-E242F10BD0AA}")(
                        L"{C691DA65-EB4D-483E-B591-226DD193308A}")(L"{D6DB331D-AD3F-44D8-83F6-9E97EF52B1C3}")(
                        L"{D9E7233C-6781-409B-BA60-61EDB195D761}")(L"{ECDD763C-6540-4CB2-9EFE-A5F3B011591B}")(
                        L"{FF5C2731-44DA-4F86-A875-F1FF31CB1460}")
                        .convert_to_container<IdList>();
    // 16 type library ids, ascending.
    d.TypeLibIds = list_of(L"{0034C528-979E-46A8-B64A-CA7072E265BD}")(L"{29794BB8-261A-4032-9512-315E91A624D7}")(
                       L"{51012E58-67FB-4610-A36E-EE033B83C33A}")(L"{5CA69C1B-6ADE-468E-A7F5-A97335F99026}")(
                       L"{6D00A703-B444-4699-8687-058ACEF454E6}")(L"{75D9644C-B062-4D3A-BB69-A4CDF84A6FC6}")(
                       L"{7E9A7846-B9F9-47AF-9D86-871624E78BA5}")(L"{8326D7B0-736C-448E-8771-285FD7602C33}")(
                       L"{8CB9EF72-2BFC-4988-9DF0-4F65948DD93C}")(L"{9B26EB9F-4F07-4CF7-AE89-D5309215FF6D}")(
                       L"{A0231B02-D0C1-422B-B9DC-65610743B68A}")(L"{A06AD9DD-B537-4C94-8B51-EE189DA45674}")(
                       L"{A3F628D0-7ABA-4772-B5F7-D66F437073E8}")(L"{C8CBFEAE-916E-4B41-A13B-C8F554F36253}")(
                       L"{E042E43C-59FE-49BE-9B29-2ECD89986A22}")(L"{F4913750-8BD9-4C23-BAA1-AC1FABB9C657}")
                       .convert_to_container<IdList>();
    return d;
}

}  // namespace

// Each definition is built once and never released: worker threads of a closing application may still read it.
template <>
const ProductDefinition& GetProductDefinition<VelkPdf5>()
{
    // A C++11 local static is initialized once even when several threads call first at the same
    // time; the static is the pointer, not the object, so no destructor is registered and the
    // definition outlives static destruction.
    static const ProductDefinition* const definition = new ProductDefinition(MakeVelkPdf5());
    return *definition;
}

template <>
const ProductDefinition& GetProductDefinition<VelkPdf6>()
{
    // Same pattern as the VelkPdf5 getter: built once, never freed.
    static const ProductDefinition* const definition = new ProductDefinition(MakeVelkPdf6());
    return *definition;
}

template <>
const ProductDefinition& GetProductDefinition<VelkPdf7>()
{
    // Same pattern: built once, never freed.
    static const ProductDefinition* const definition = new ProductDefinition(MakeVelkPdf7());
    return *definition;
}

template <>
const ProductDefinition& GetProductDefinition<PdfDraftwise>()
{
    // Same pattern: built once, never freed.
    static const ProductDefinition* const definition = new ProductDefinition(MakePdfDraftwise());
    return *definition;
}

template <>
const ProductDefinition& GetProductDefinition<PdfDraftwise2>()
{
    // Same pattern: built once, never freed.
    static const ProductDefinition* const definition = new ProductDefinition(MakePdfDraftwise2());
    return *definition;
}

namespace {
// Build all five, in id order, during static initialization, before any worker thread exists.
[[maybe_unused]] const bool kDefinitionsBuilt =
    (GetProductDefinition<VelkPdf5>(), GetProductDefinition<VelkPdf6>(), GetProductDefinition<VelkPdf7>(),
     GetProductDefinition<PdfDraftwise>(), GetProductDefinition<PdfDraftwise2>(), true);
}  // namespace

}  // namespace RemovalTool
