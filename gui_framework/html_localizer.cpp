/*
 * Localize sets the media variable first, then asks the view for every element carrying the
 * localize attribute, hands each to LocalizeElement and releases the list afterwards; a view
 * without a localizer gets only the media variable. Script calls are never handled.
 */
#include "gui_framework/html_localizer.h"

#include "gui_framework/html_view.h"
#include "gui_framework/jquery/byte_buffer.h"

namespace GuiFramework {
namespace {

const char TokenAttribute[] = "token";

// The element's token: its attribute token (even an empty one), or else its text, kept as that attribute.
std::wstring TokenOf(const htmlayout::dom::element& element)
{
    const wchar_t* stored = nullptr;
    if (EngineGetAttribute(element.handle(), TokenAttribute, &stored) == ENGINE_OK && stored)
        return stored;
    boost::shared_ptr<std::wstring> text = GetElementText(element);
    // An element without text yields an empty token, and storing it means the next call finds the
    // attribute and no longer reads the text.
    std::wstring token = text ? *text : std::wstring();
    SetElementAttribute(element, TokenAttribute, token.c_str());
    return token;
}

void SetHtml(const htmlayout::dom::element& element, const std::wstring& html)
{
    ByteBuffer buffer;
    // The engine takes the markup as UTF-8 bytes, which replace the element's whole content.
    AppendUtf8(html.data(), html.size(), buffer);
    const unsigned char* bytes = buffer.Terminate();
    SetElementHtml(element, bytes, static_cast<unsigned>(buffer.Length()), ENGINE_SIH_REPLACE_CONTENT);
}

}  // namespace

void HtmlLocalizer::Localize(boost::shared_ptr<ILocale> locale, HtmlView* view)
{
    if (!view)
        return;
    if (locale)
        view->SetMediaVariable(L"locale", locale->GetStringId());
    boost::shared_ptr<ILocalizer> localizer = view->GetViewParams().localizer;
    if (!localizer)
        return;
    ElementList elements = view->select("[localize]");
    for (const htmlayout::dom::element& element : elements)
        LocalizeElement(*localizer, element);
    // The list is released only after every element has been handled.
    ReleaseElements(elements);
}

void HtmlLocalizer::LocalizeElement(ILocalizer& localizer, const htmlayout::dom::element& element)
{
    const std::wstring token = TokenOf(element);
    const std::wstring text = localizer.Translate(token);
    // A translation equal to the token means untranslated: setting it as plain text keeps
    // markup-like characters literal.
    if (text.empty())
        ClearElementText(element);
    else if (text == token)
        EngineSetElementText(element.handle(), text.c_str(), static_cast<UINT>(text.size()));
    else
        SetHtml(element, text);
    EngineUpdateElement(element.handle(), TRUE);
}

int32_t HtmlLocalizer::HandleScriptCall(boost::shared_ptr<ILocalizer>, HELEMENT, EngineScriptCallParams*)
{
    return 0;
}

}  // namespace GuiFramework
