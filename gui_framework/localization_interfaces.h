// What views need of localization: the translation tables and the current language (ILocalizer), one
// language (ILocale), and the application of a language to one page (IHtmlLocalizer).
#pragma once

#include <cstdint>
#include <locale>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "gui_framework/storage.h"
#include "html_engine/engine.h"

namespace GuiFramework {

class HtmlView;

typedef int32_t LocaleId;
typedef uint32_t PluralIndex;

struct ILocale
{
    virtual LocaleId GetId() = 0;
    // The short code ("fr") that names the language in the translation file and in the page's
    // media variable "locale".
    virtual std::wstring GetStringId() = 0;
    virtual std::wstring GetName() = 0;
    virtual std::locale GetStdLocale() = 0;
    virtual int32_t GetPluralCount() = 0;
    virtual PluralIndex GetPluralIndex(int64_t count) = 0;
    // A locale that is known but not offered.
    virtual bool IsDisabled() = 0;

protected:
    ~ILocale() = default;
};

typedef boost::function<void(boost::shared_ptr<ILocale>)> LocaleChangedSlot;

struct ILocalizer
{
    // Makes the first known locale with this id current, reloads the translations and signals the
    // change; the current id or an unknown one does nothing.
    virtual void SetCurrentLocale(LocaleId id) = 0;
    virtual LocaleId GetCurrentLocaleId() = 0;
    // Empty while there is no current locale.
    virtual boost::shared_ptr<ILocale> GetCurrentLocale() = 0;
    // Keeps the storage and loads the locale list and the current locale's translations; no signal.
    virtual void SetStorage(boost::shared_ptr<IStorage> storage) = 0;
    virtual bool HasStorage() = 0;
    virtual std::vector<boost::shared_ptr<ILocale>> GetEnabledLocales() = 0;
    // The translation in the plural form the current locale chooses for the count; the token when none.
    virtual std::wstring TranslatePlural(const std::wstring& token, int64_t count) = 0;
    // The translation in form 0; the token when none.
    virtual std::wstring Translate(const std::wstring& token) = 0;
    // The slot is called with the new current locale after every effective SetCurrentLocale.
    virtual boost::signals2::connection ConnectLocaleChanged(const LocaleChangedSlot& slot) = 0;

protected:
    ~ILocalizer() = default;
};

struct IHtmlLocalizer
{
    // Applies the locale to the view's page (media variable and every element marked for translation),
    // through the view's own localizer.
    virtual void Localize(boost::shared_ptr<ILocale> locale, HtmlView* view) = 0;
    // A script call from the page; non-zero marks it handled.
    virtual int32_t HandleScriptCall(boost::shared_ptr<ILocalizer> localizer, HELEMENT element,
                                     EngineScriptCallParams* parameters) = 0;

protected:
    ~IHtmlLocalizer() = default;
};

}  // namespace GuiFramework
