// A view's translation of a label (GuiFramework::HtmlView::Translate), passed to the text builders.
#pragma once

#include <string>

#include <boost/function.hpp>

typedef boost::function<std::wstring(const std::wstring&)> TranslateFunction;
