// The posted calls of the HTML view: Common::Invoker<GuiFramework::HtmlView> registers its messages under
// the class name "class GuiFramework::HtmlView", whatever the compiler's type name of the class.
#pragma once

#include "common/invoker.h"

#include <string>

namespace GuiFramework {
class HtmlView;
}  // namespace GuiFramework

template <>
struct Common::InvokerClassName<GuiFramework::HtmlView>
{
    static std::wstring Get() { return L"class GuiFramework::HtmlView"; }
};
