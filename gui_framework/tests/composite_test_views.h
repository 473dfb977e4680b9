// Views of the composite view tests: a child that counts how often it is shown and hidden, and a
// composite on the page "frame.htm".
#pragma once

#include <string>

#include "gui_framework/html_composite_view.h"

namespace ViewTest {

class ChildView final : public GuiFramework::HtmlView
{
public:
    explicit ChildView(const GuiFramework::ViewParams& params, const std::wstring& page = L"child.htm")
        : HtmlView(page, params)
    {
    }
    int shows = 0;
    int hides = 0;
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
};

class Composite final : public GuiFramework::HtmlCompositeView
{
public:
    explicit Composite(const GuiFramework::ViewParams& params) : HtmlCompositeView(L"frame.htm", params) {}
};

}  // namespace ViewTest
