/*
 * Gives metrics and image sizes computed from numbers alone, so layout runs with no fonts or
 * display.
 */
#include "html_engine/src/platform/fixed_metrics.h"

namespace html_engine {

namespace {

class FixedImage : public Image
{
public:
    FixedImage(int w, int h) : m_width(w), m_height(h) {}
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }

private:
    int m_width, m_height;
};

}  // namespace

FontMetrics FixedMetricsPlatform::Metrics(const FontSpec& font)
{
    FontMetrics m;
    // Ascent is four fifths of the size, rounded to nearest, and descent the rest: size 16 gives
    // 13 and 3.
    m.ascent = (font.size * 4 + 2) / 5;
    m.descent = font.size - m.ascent;
    return m;
}

int FixedMetricsPlatform::TextWidth(const FontSpec& font, const wchar_t*, size_t length)
{
    // Size 16 gives 8 pixels per character; sizes below 2 still give 1.
    int perChar = font.size / 2;
    if (perChar < 1)
        perChar = 1;
    return static_cast<int>(length) * perChar;
}

void FixedMetricsPlatform::AddFont(const std::wstring&, const uint8_t*, size_t) {}

std::shared_ptr<Image> FixedMetricsPlatform::DecodeImage(const uint8_t* data, size_t size)
{
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size is read from bytes 16 to 23, so at least 24 are needed, and the first eight must
    // match kPng.
    if (!data || size < 24)
        return nullptr;
    for (int i = 0; i < 8; ++i)
        if (data[i] != kPng[i])
            return nullptr;
    auto be32 = [&](size_t at) {
        return static_cast<int>((uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) |
                                (uint32_t(data[at + 2]) << 8) | uint32_t(data[at + 3]));
    };
    // The big-endian values at offsets 16 and 20 become the width and height.
    return std::make_shared<FixedImage>(be32(16), be32(20));
}

}  // namespace html_engine
