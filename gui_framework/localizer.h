// The translation tables: the list of languages from "localization.xml" and the texts of the current
// language from "string.xml", both UTF-16 XML read through a page storage.
//
// localization.xml: each child of the root element is one locale, with the attributes id, string-id,
// name, locale-name and nplurals, and optional child elements disabled and default (the last locale
// marked default becomes current).
// string.xml: each child of the root element is one entry: a child token, the form-0 text in the child
// named by the current locale's string-id S, and plural form k - 1 in the child S_k (k = 2 .. nplurals).
//
// Without a current locale every text comes back as its token. A plural form that the file does not
// provide (nplurals too small, zero or negative) comes back as the token too.
#pragma once

#include "gui_framework/localization_interfaces.h"

#include <boost/noncopyable.hpp>
#include <boost/signals2/signal.hpp>

#include <map>
#include <set>

namespace GuiFramework {

class Localizer : public ILocalizer, private boost::noncopyable
{
public:
    void SetCurrentLocale(LocaleId id) override;
    // -1 while there is no current locale.
    LocaleId GetCurrentLocaleId() override;
    boost::shared_ptr<ILocale> GetCurrentLocale() override;
    void SetStorage(boost::shared_ptr<IStorage> storage) override;
    bool HasStorage() override;
    std::vector<boost::shared_ptr<ILocale>> GetEnabledLocales() override;
    std::wstring TranslatePlural(const std::wstring& token, int64_t count) override;
    std::wstring Translate(const std::wstring& token) override;
    boost::signals2::connection ConnectLocaleChanged(const LocaleChangedSlot& slot) override;

    // Every token looked up without a translation so far.
    const std::set<std::wstring>& GetMissingTokens() const { return m_missing; }

    static constexpr LocaleId NoLocaleId = -1;

private:
    void LoadLocales();
    void LoadStrings();
    std::wstring Lookup(PluralIndex index, const std::wstring& token);

    boost::signals2::signal<void(boost::shared_ptr<ILocale>)> m_localeChanged;
    boost::shared_ptr<IStorage> m_storage;
    std::vector<boost::shared_ptr<ILocale>> m_locales;
    boost::shared_ptr<ILocale> m_current;
    // Plural form index -> token key -> text. Only forms the file provides are present.
    std::map<PluralIndex, std::map<uint32_t, std::wstring>> m_forms;
    std::set<std::wstring> m_missing;
};

}  // namespace GuiFramework
