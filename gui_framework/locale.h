// One language of the localizer: its id, short code, names, number of plural forms and plural rule.
// Locale picks form 0 for a count of exactly 1 and form 1 otherwise; Locale_fr (the short code "fr")
// picks form 1 for counts above 1 and form 0 otherwise.
#pragma once

#include "gui_framework/localization_interfaces.h"

namespace GuiFramework {

struct LocaleInfo
{
    LocaleId id = 0;
    std::wstring stringId;    // short code, also the element name of its texts in "string.xml"
    std::wstring name;        // display name
    std::wstring localeName;  // run-time library locale name
    int32_t pluralCount = 0;
    bool disabled = false;
};

class Locale : public ILocale
{
public:
    explicit Locale(LocaleInfo info) : m_info(std::move(info)) {}

    LocaleId GetId() override { return m_info.id; }
    std::wstring GetStringId() override { return m_info.stringId; }
    std::wstring GetName() override { return m_info.name; }
    // Throws std::runtime_error for a locale name the run-time library does not know; an empty name
    // gives the user's default locale.
    std::locale GetStdLocale() override;
    int32_t GetPluralCount() override { return m_info.pluralCount; }
    PluralIndex GetPluralIndex(int64_t count) override { return count == 1 ? 0 : 1; }
    bool IsDisabled() override { return m_info.disabled; }

private:
    LocaleInfo m_info;
};

class Locale_fr : public Locale
{
public:
    explicit Locale_fr(LocaleInfo info) : Locale(std::move(info)) {}

    PluralIndex GetPluralIndex(int64_t count) override { return count > 1 ? 1 : 0; }
};

}  // namespace GuiFramework
