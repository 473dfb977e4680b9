// The platform under the window half: page fonts loaded from their bytes and found by their CSS family,
// PNG images decoded by WIC, text widths as GDI measures them, start and stop.
#include "common/win_handles.h"
#include "html_engine/src/win32/font_name.h"
#include "html_engine/src/win32/gdi_platform.h"
#include "html_engine/src/win32/png_image.h"
#include "html_engine/tests/win32/hosted_page.h"

#include <gtest/gtest.h>

using namespace html_engine;
using namespace html_engine::win32;
using namespace html_engine_gui_test;

namespace {

std::string Page(const std::wstring& path)
{
    return ReadFileBytes(PagesFolder() + L"\\" + path);
}

const uint8_t* Bytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

TEST(PageFonts, FamilyNamesReadFromTheFontFiles)
{
    struct Case
    {
        const wchar_t* file;
        const wchar_t* family;
    };
    const Case cases[] = {
        {L"fonts\\segoeui.ttf", L"Carlito"},
        {L"fonts\\segoeuil.ttf", L"Open Sans Light"},
        {L"images\\velk-logo.png", L""},  // not a font
    };
    for (const Case& c : cases)
    {
        const std::string bytes = Page(c.file);
        ASSERT_FALSE(bytes.empty()) << std::string(c.file, c.file + wcslen(c.file));
        EXPECT_EQ(std::wstring(c.family), FontFamilyName(Bytes(bytes), bytes.size()));
        // Cut short anywhere: never read past the end.
        for (size_t cut : {size_t(0), size_t(5), size_t(12), size_t(300), bytes.size() / 2})
            FontFamilyName(Bytes(bytes), std::min(cut, bytes.size()));
    }
}

TEST(PageFonts, CssFamilyMapsToTheLoadedFaceAndMeasuresLikeGdi)
{
    GdiPlatform platform;
    FontSpec font;
    font.families = {L"Segoe UI Light", L"Arial"};
    font.size = 21;
    const std::string light = Page(L"fonts\\segoeuil.ttf");
    platform.AddFont(L"Segoe UI Light", Bytes(light), light.size());

    const Common::MemoryDc memory;
    const HDC dc = memory.Get();
    const Common::SelectGuard select(dc, platform.Font(font));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_STREQ(L"Open Sans Light", face);
    const std::wstring text = L"Velk PDF Removal Tool";
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    EXPECT_EQ(size.cx, platform.TextWidth(font, text.c_str(), text.size()));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    EXPECT_EQ(tm.tmAscent, platform.Metrics(font).ascent);
}

TEST(PageImages, PngDecodedByWicWithItsSprites)
{
    const std::string bytes = Page(L"images\\close-btn.png");
    auto image = DecodedImage::Decode(Bytes(bytes), bytes.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(21, image->Width());
    EXPECT_EQ(66, image->Height());
    EXPECT_EQ(0u, image->Pixel(1, 1) >> 24);               // normal: transparent corner
    EXPECT_EQ(0xFF0072C6u, image->Pixel(1, 23));           // hover state at -22: blue
    EXPECT_FALSE(DecodedImage::Decode(Bytes(bytes), 20));  // cut short
    EXPECT_FALSE(DecodedImage::Decode(nullptr, 0));
    const std::string font = Page(L"fonts\\segoeui.ttf");
    EXPECT_FALSE(DecodedImage::Decode(Bytes(font), font.size()));  // not an image
}

TEST(EngineStartStop, IdempotentAndRestartable)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_TRUE(EngineStart(instance, TRUE));
        EXPECT_TRUE(EngineStart(instance, TRUE));
        EXPECT_TRUE(GetClassInfoExW(instance, L"HtmlEngine::DropDownList", &info));
        {
            HostedPage page(L"popup-exit.htm");
            page.Click(page.Centre("#no"));
            EXPECT_EQ(1u, page.Behaviour(ENGINE_BUTTON_CLICK).size());
        }
        EXPECT_TRUE(EngineStop(instance));
        EXPECT_TRUE(EngineStop(instance));
        EXPECT_FALSE(GetClassInfoExW(instance, L"HtmlEngine::DropDownList", &info));
    }
}

}  // namespace
