// The headless platform: fixed text metrics without fonts or a display, for pages of windows the engine
// has no window half for (the tests' pages) and before the window half starts.
#pragma once

#include "html_engine/src/platform/platform.h"

namespace html_engine {

// Every character is half the font size wide (at least 1 pixel), ascent 80% and descent 20% of the font
// size (rounded; sum = size). Fonts are taken and not used. PNG images report the size in their header;
// anything else decodes to nothing.
class FixedMetricsPlatform : public Platform
{
public:
    FontMetrics Metrics(const FontSpec& font) override;
    int TextWidth(const FontSpec& font, const wchar_t* text, size_t length) override;
    void AddFont(const std::wstring& family, const uint8_t* data, size_t size) override;
    std::shared_ptr<Image> DecodeImage(const uint8_t* data, size_t size) override;
};

}  // namespace html_engine
