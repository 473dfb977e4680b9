// The platform under the window half: page fonts loaded from their bytes and found by their CSS family,
// PNG images decoded by WIC, text widths as GDI measures them (also after a measuring DC could not be
// made), start and stop.
#include "common/win_handles.h"
#include "html_engine/src/win32/font_name.h"
#include "html_engine/src/win32/gdi_platform.h"
#include "html_engine/src/win32/png_image.h"
#include "html_engine/tests/win32/hosted_page.h"

#include <gtest/gtest.h>

#include <thread>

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
    const Common::SelectGuard select(dc, platform.Font(font)->Handle());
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

TEST(PageFonts, AMeasuringDcThatCouldNotBeMadeIsMadeAgainAndNoWidthMeasuredWithoutItIsKept)
{
    // A thread of its own: the thread's measuring DC is made on its first measurement.
    std::thread measurer([] {
        FontRegistry::Instance().Clear();  // no widths kept for the font by an earlier measurement
        int made = 0;
        bool fail = true;
        GdiPlatform platform([&made, &fail] {
            ++made;
            return fail ? HDC(nullptr) : CreateCompatibleDC(nullptr);
        });
        FontSpec font;
        font.families = {L"Tahoma"};
        font.size = 23;
        const std::wstring text = L"Velk PDF Removal Tool";
        platform.TextWidth(font, text.c_str(), text.size());
        ASSERT_EQ(1, made);

        fail = false;
        const int width = platform.TextWidth(font, text.c_str(), text.size());
        EXPECT_EQ(2, made) << "no DC was made for the second measurement";
        const Common::MemoryDc memory;
        const Common::SelectGuard select(memory.Get(), platform.Font(font)->Handle());
        SIZE size{};
        GetTextExtentPoint32W(memory.Get(), text.c_str(), int(text.size()), &size);
        ASSERT_GT(size.cx, 0);
        EXPECT_EQ(size.cx, width);
        // The DC made is kept for the thread's next measurements.
        FontSpec larger = font;
        larger.size = 24;
        EXPECT_GT(platform.TextWidth(larger, text.c_str(), text.size()), width);
        EXPECT_EQ(2, made);
    });
    measurer.join();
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

// Makes the next GDI object this thread creates take the handle value of `deleted`, the object deleted
// last. Wine gives the slot of the object deleted last to the next one made, with a count in the
// handle's upper bits that comes round after some 250 objects: fonts are made and deleted until the one
// made just before `deleted` in that round comes again. False when the values do not come round so.
bool MakeTheNextObjectReuse(HGDIOBJ deleted)
{
    LOGFONTW lf{};
    lf.lfHeight = -10;
    lstrcpyW(lf.lfFaceName, L"Tahoma");
    const auto makeAndDelete = [&lf] {
        const HFONT made = CreateFontIndirectW(&lf);
        DeleteObject(made);
        return HGDIOBJ(made);
    };
    HGDIOBJ previous = nullptr, before = nullptr;
    for (int i = 0; i < 4096 && !before; ++i)
    {
        const HGDIOBJ made = makeAndDelete();
        if (made == deleted && previous)
            before = previous;
        previous = made;
    }
    for (int i = 0; before && i < 4096; ++i)
    {
        if (makeAndDelete() == before)
            return true;
    }
    return false;
}

TEST(EngineStartStop, AFontMadeAfterARestartWithTheHandleOfAnOldOneIsMeasuredAsItself)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    GdiPlatform platform;  // held across the stop, as by a page loaded before it
    FontSpec small;
    small.families = {L"Tahoma"};
    small.size = 10;
    FontSpec other = small, large = small;
    other.size = 20;
    large.size = 30;
    const std::wstring text = L"MMMMMMMMMM";

    ASSERT_TRUE(EngineStart(instance, TRUE));
    const HFONT smallHandle = platform.Font(small)->Handle();
    const int smallWidth = platform.TextWidth(small, text.c_str(), text.size());
    ASSERT_TRUE(EngineStop(instance));  // the last instance: the registry lets go of its fonts
    ASSERT_TRUE(EngineStart(instance, TRUE));
    // Measuring with another font, this thread's measuring DC lets go of the small one: it is deleted.
    platform.TextWidth(other, text.c_str(), text.size());
    ASSERT_EQ(0u, GetObjectType(smallHandle)) << "the small font was not deleted";
    ASSERT_TRUE(MakeTheNextObjectReuse(smallHandle));
    const std::shared_ptr<const GdiFont> largeFont = platform.Font(large);
    ASSERT_EQ(smallHandle, largeFont->Handle()) << "the large font did not get the small one's handle value";

    const Common::MemoryDc memory;
    const Common::SelectGuard select(memory.Get(), largeFont->Handle());
    SIZE size{};
    GetTextExtentPoint32W(memory.Get(), text.c_str(), int(text.size()), &size);
    EXPECT_GT(size.cx, smallWidth);
    EXPECT_EQ(size.cx, platform.TextWidth(large, text.c_str(), text.size()));
    EXPECT_TRUE(EngineStop(instance));
}

}  // namespace
