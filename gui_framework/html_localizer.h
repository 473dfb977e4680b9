// Applies a language to a view's page: the page's media variable "locale" becomes the language's short
// code, and every element marked with the attribute localize gets the translation of its token. The token
// is the element's attribute token, or else the element's text, which is then stored as that attribute,
// so that every later translation starts from the text the page was written with.
//
// A translation is set as HTML (it may carry markup); a text without translation is set back as plain
// text, so "a < b" stays as it was. Without a locale (none current) the media variable is left alone and
// the texts stay untranslated.
#pragma once

#include "gui_framework/jquery/element.h"
#include "gui_framework/localization_interfaces.h"

namespace GuiFramework {

class HtmlLocalizer : public IHtmlLocalizer
{
public:
    void Localize(boost::shared_ptr<ILocale> locale, HtmlView* view) override;
    // Not handled: 0.
    int32_t HandleScriptCall(boost::shared_ptr<ILocalizer> localizer, HELEMENT element,
                             EngineScriptCallParams* parameters) override;

    void LocalizeElement(ILocalizer& localizer, const htmlayout::dom::element& element);
};

}  // namespace GuiFramework
