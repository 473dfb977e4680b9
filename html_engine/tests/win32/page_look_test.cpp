// The three pages as shown on the screen, probed at a few pixels: the container's border, the white
// inside, the logo's place, the grey buttons' borders; the grey buttons' captions inside their borders.
#include "html_engine/tests/win32/hosted_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

using namespace html_engine_gui_test;

namespace {

const uint32_t kBlue = 0x0072C6, kWhite = 0xFFFFFF, kGreyBorder = 0xABABAB;

struct PageCase
{
    const wchar_t* page;
    int width, height;       // the window: the page's minimum content size
    int logoLeft, logoTop;   // the logo's box, client coordinates
    const char* buttons[2];  // grey buttons
};

const PageCase kPages[] = {
    {L"removal-tool-dialog.htm", 882, 581, 1 + 70, 1 + 26, {"#find-reference", "#remove-all"}},
    {L"popup-exit.htm", 472, 0, 1 + 24, 1 + 17, {"#yes", "#no"}},
    {L"popup-common-error.htm", 472, 0, 1 + 24, 1 + 17, {"#close", nullptr}},
};

TEST(PageLook, BordersWhiteInsideLogoAndGreyButtons)
{
    for (const PageCase& c : kPages)
    {
        SCOPED_TRACE(std::string(c.page, c.page + wcslen(c.page)));
        HostedPage page(c.page);
        int w = 0, h = 0;
        const auto pixels = page.Capture(&w, &h);
        EXPECT_EQ(c.width, w);
        if (c.height)
            EXPECT_EQ(c.height, h);
        else
            EXPECT_GE(h, 262);  // 260 minimum height and the border

        // The 1px #0072c6 border on all four edges, white just inside it.
        for (int x : {0, w / 2, w - 1})
        {
            EXPECT_EQ(kBlue, page.Pixel(pixels, x, 0)) << x;
            EXPECT_EQ(kBlue, page.Pixel(pixels, x, h - 1)) << x;
        }
        for (int y : {0, h / 2, h - 1})
        {
            EXPECT_EQ(kBlue, page.Pixel(pixels, 0, y)) << y;
            EXPECT_EQ(kBlue, page.Pixel(pixels, w - 1, y)) << y;
        }
        EXPECT_EQ(kWhite, page.Pixel(pixels, 1, h / 2));
        EXPECT_EQ(kWhite, page.Pixel(pixels, w - 2, h - 2));
        EXPECT_EQ(kWhite, page.Pixel(pixels, w / 2, 1));

        // The logo's box: its blue square starts 3 pixels in; left of the box and above it is white.
        EXPECT_EQ(RECT({c.logoLeft, c.logoTop, c.logoLeft + 207, c.logoTop + 67}).left, page.Rect(".logo").left);
        EXPECT_EQ(c.logoTop, page.Rect(".logo").top);
        EXPECT_EQ(kBlue, page.Pixel(pixels, c.logoLeft + 4, c.logoTop + 30));
        EXPECT_EQ(kWhite, page.Pixel(pixels, c.logoLeft - 1, c.logoTop + 30));
        EXPECT_EQ(kWhite, page.Pixel(pixels, c.logoLeft + 4, c.logoTop + 2));

        for (const char* button : c.buttons)
        {
            if (!button)
                continue;
            const RECT r = page.Rect(button);
            EXPECT_EQ(100, r.right - r.left) << button;  // 78 + 2 x 10 padding + 2 x 1 border
            EXPECT_EQ(26, r.bottom - r.top) << button;
            EXPECT_EQ(kGreyBorder, page.Pixel(pixels, r.left, r.top + 3)) << button;
            EXPECT_EQ(kGreyBorder, page.Pixel(pixels, r.right - 1, r.bottom - 3)) << button;
            EXPECT_EQ(kGreyBorder, page.Pixel(pixels, (r.left + r.right) / 2, r.top)) << button;
            EXPECT_EQ(kWhite, page.Pixel(pixels, r.left + 2, r.top + 2)) << button;
        }
    }
}

TEST(PageLook, CloseButtonShowsItsSpriteStates)
{
    HostedPage page(L"removal-tool-dialog.htm");
    const RECT r = page.Rect(".close-btn");
    EXPECT_EQ(882 - 1 - 7, r.right);
    EXPECT_EQ(1 + 7, r.top);
    auto pixels = page.Capture();
    EXPECT_EQ(kWhite, page.Pixel(pixels, r.left + 1, r.top + 1));  // normal: transparent around the cross
    page.MoveTo(page.Centre(".close-btn"));
    pixels = page.Capture();
    EXPECT_EQ(kBlue, page.Pixel(pixels, r.left + 1, r.top + 1));  // hover: the blue square
}

// The columns of a button's face that hold caption ink: pixels at least half way from the face's
// brightness (its top left pixel) to the text's (the darkest pixel), whatever the colours of the look.
struct InkColumns
{
    int left = INT_MAX;
    int right = INT_MIN;
    bool Found() const { return right >= left; }
    int Width() const { return right - left + 1; }
};

int Luma(uint32_t p)
{
    return (int((p >> 16) & 0xFF) * 3 + int((p >> 8) & 0xFF) * 6 + int(p & 0xFF)) / 10;
}

InkColumns FindInk(const HostedPage& page, const std::vector<uint32_t>& pixels, const RECT& face)
{
    const int faceLuma = Luma(page.Pixel(pixels, face.left, face.top));
    int textLuma = faceLuma;
    for (int y = face.top; y < face.bottom; ++y)
        for (int x = face.left; x < face.right; ++x)
            textLuma = std::min(textLuma, Luma(page.Pixel(pixels, x, y)));
    InkColumns ink;
    if (faceLuma - textLuma < 60)
        return ink;  // no text
    const int threshold = (faceLuma + textLuma) / 2;
    for (int y = face.top; y < face.bottom; ++y)
    {
        for (int x = face.left; x < face.right; ++x)
        {
            if (Luma(page.Pixel(pixels, x, y)) <= threshold)
            {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

// The caption's ink width where nothing can cut it: the same button in a page of the same sheet, 400 px
// wide.
int UncutCaptionWidth(const char* sheet, const char* caption)
{
    const std::string html = std::string("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"") + sheet +
                             "\"><style>button.grey-button { width: 400px; }</style></head><body>"
                             "<button class=\"grey-button\" id=\"wide\">" +
                             caption + "</button></body></html>";
    HostedPage page(html, 600, 120);
    const RECT r = page.Rect("#wide");
    const auto pixels = page.Capture();
    const InkColumns ink = FindInk(page, pixels, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    return ink.Found() ? ink.Width() : 0;
}

// Every grey button's caption, in its normal, hover and pressed looks, is drawn whole and leaves at least
// 2 px of the button's face free on each side inside the border.
TEST(PageLook, GreyButtonCaptionsFitTheirButtons)
{
    struct ButtonCase
    {
        const wchar_t* page;
        const char* sheet;
        const char* button;
        const char* caption;
    };
    const ButtonCase cases[] = {
        {L"removal-tool-dialog.htm", "styles/removal-tool-dialog.css", "#find-reference", "FIND REFERENCES"},
        {L"removal-tool-dialog.htm", "styles/removal-tool-dialog.css", "#remove-all", "REMOVE ALL"},
        {L"popup-exit.htm", "styles/popup.css", "#yes", "Yes"},
        {L"popup-exit.htm", "styles/popup.css", "#no", "No"},
        {L"popup-common-error.htm", "styles/popup.css", "#close", "CLOSE"},
    };
    for (const ButtonCase& c : cases)
    {
        SCOPED_TRACE(c.button);
        const int uncut = UncutCaptionWidth(c.sheet, c.caption);
        ASSERT_GT(uncut, 0);
        HostedPage page(c.page);
        const RECT r = page.Rect(c.button);
        const RECT inside = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        const POINT centre = page.Centre(c.button);
        const POINT away = {centre.x, r.bottom + 40};
        for (const char* look : {"normal", "hover", "pressed"})
        {
            SCOPED_TRACE(look);
            if (std::string(look) == "hover")
                page.MoveTo(centre);
            if (std::string(look) == "pressed")
                page.Press(centre);
            const auto pixels = page.Capture();
            const InkColumns ink = FindInk(page, pixels, inside);
            ASSERT_TRUE(ink.Found());
            EXPECT_GE(ink.left - inside.left, 2);
            EXPECT_GE(inside.right - 1 - ink.right, 2);
            EXPECT_NEAR(uncut, ink.Width(), 1);
        }
        page.MoveTo(away);
        page.Release(away);
    }
}

}  // namespace
