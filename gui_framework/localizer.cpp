/*
 * Reads the language list from "localization.xml" and the current language's translations from
 * "string.xml" in the storage. Translations are answered from one table per plural form, keyed by
 * TokenKey of the token. SetStorage loads both files, and SetCurrentLocale reloads the
 * translations before signalling. Every lookup that finds nothing answers the token itself and
 * records it in m_missing. Without storage or a current locale the tables stay empty, so every
 * token comes back unchanged.
 */
#include "gui_framework/localizer.h"

#include "gui_framework/locale.h"
#include "gui_framework/storage.h"
#include "gui_framework/token_key.h"
#include "gui_framework/xml_document.h"

namespace GuiFramework {
namespace {

const wchar_t LocalesFile[] = L"localization.xml";
const wchar_t StringsFile[] = L"string.xml";

void Parse(IStorage& storage, const wchar_t* name, XmlDocument& document)
{
    StorageItemPtr item = storage.GetItem(name);
    // A missing item leaves the document as it was, with nothing parsed.
    if (item)
        document.ParseUtf16(item->GetData(), item->GetSize());
}

std::wstring AttributeText(const XmlNode& node, const wchar_t* name)
{
    const std::wstring* value = node.FindAttribute(name);
    return value ? *value : std::wstring();
}

int AttributeInt(const XmlNode& node, const wchar_t* name)
{
    const std::wstring* value = node.FindAttribute(name);
    // A missing attribute counts as 0, so a locale without nplurals accepts no suffixed forms,
    // only form 0.
    return value ? ParseLeadingInt(*value) : 0;
}

// The plural form an element of an entry holds: 0 for the element named by the string-id S, k - 1 for
// S_k with k from 2 to the form count. False for every other element.
bool FormOfElement(const std::wstring& name, const std::wstring& stringId, int32_t formCount, PluralIndex& form)
{
    if (name == stringId)
    {
        form = 0;
        return true;
    }
    // The name needs the code, an underscore and at least one more character; "fr_" and "frx" fail
    // here.
    if (name.size() <= stringId.size() + 1 || name.compare(0, stringId.size(), stringId) != 0 ||
        name[stringId.size()] != L'_')
        return false;
    int64_t k = 0;
    for (size_t i = stringId.size() + 1; i < name.size(); ++i)
    {
        wchar_t c = name[i];
        // A leading zero is refused, as in "fr_02". Checking k before each digit stops a long run
        // of digits before it can overflow.
        if (c < L'0' || c > L'9' || (i == stringId.size() + 1 && c == L'0') || k > formCount)
            return false;
        k = k * 10 + (c - L'0');
    }
    // Example with code "fr" and 3 forms: "fr_2" gives form 1 and "fr_3" gives form 2, while
    // "fr_1" and "fr_4" are refused.
    if (k < 2 || k > formCount)
        return false;
    form = static_cast<PluralIndex>(k - 1);
    return true;
}

}  // namespace

void Localizer::SetCurrentLocale(LocaleId id)
{
    // Choosing the current id again neither reloads nor signals.
    if (m_current && m_current->GetId() == id)
        return;
    for (const boost::shared_ptr<ILocale>& locale : m_locales)
    {
        if (locale->GetId() == id)
        {
            m_current = locale;
            // Loaded before the signal, so that slots translating at once get the new language.
            LoadStrings();
            m_localeChanged(m_current);
            return;
        }
    }
}

LocaleId Localizer::GetCurrentLocaleId()
{
    return m_current ? m_current->GetId() : NoLocaleId;
}

boost::shared_ptr<ILocale> Localizer::GetCurrentLocale()
{
    return m_current;
}

void Localizer::SetStorage(boost::shared_ptr<IStorage> storage)
{
    m_storage = storage;
    // Locales come first: LoadLocales may set the current locale from a "default" child, and
    // LoadStrings needs that locale.
    LoadLocales();
    LoadStrings();
}

bool Localizer::HasStorage()
{
    return static_cast<bool>(m_storage);
}

std::vector<boost::shared_ptr<ILocale>> Localizer::GetEnabledLocales()
{
    std::vector<boost::shared_ptr<ILocale>> enabled;
    for (const boost::shared_ptr<ILocale>& locale : m_locales)
    {
        if (!locale->IsDisabled())
            enabled.push_back(locale);
    }
    return enabled;
}

std::wstring Localizer::TranslatePlural(const std::wstring& token, int64_t count)
{
    // Without a current locale, form 0 is used.
    if (!m_current)
        return Lookup(0, token);
    return Lookup(m_current->GetPluralIndex(count), token);
}

std::wstring Localizer::Translate(const std::wstring& token)
{
    return Lookup(0, token);
}

boost::signals2::connection Localizer::ConnectLocaleChanged(const LocaleChangedSlot& slot)
{
    return m_localeChanged.connect(slot);
}

void Localizer::LoadLocales()
{
    if (!m_storage)
        return;
    XmlDocument document;
    Parse(*m_storage, LocalesFile, document);
    const XmlNode* root = document.Root();
    if (!root)
        return;
    for (const XmlNode& node : root->children)
    {
        LocaleInfo info;
        info.id = AttributeInt(node, L"id");
        info.stringId = AttributeText(node, L"string-id");
        info.name = AttributeText(node, L"name");
        info.localeName = AttributeText(node, L"locale-name");
        info.pluralCount = AttributeInt(node, L"nplurals");
        // Only the presence of the child matters; its content is not read.
        info.disabled = node.FindChild(L"disabled") != nullptr;
        boost::shared_ptr<ILocale> locale;
        // Only the exact code "fr" gets the French plural rule; every other code uses Locale's
        // rule.
        if (info.stringId == L"fr")
            locale = boost::shared_ptr<Locale_fr>(new Locale_fr(info));
        else
            locale = boost::shared_ptr<Locale>(new Locale(info));
        m_locales.push_back(locale);
        // Each default-marked locale overwrites the current one, so the last of them wins; with
        // none, the current locale is left as it was.
        if (node.FindChild(L"default"))
            m_current = locale;
    }
}

void Localizer::LoadStrings()
{
    // Cleared first, so a missing file or locale leaves no stale translations of the previous
    // language.
    m_forms.clear();
    if (!m_current || !m_storage)
        return;
    XmlDocument document;
    Parse(*m_storage, StringsFile, document);
    const XmlNode* root = document.Root();
    if (!root)
        return;
    const std::wstring stringId = m_current->GetStringId();
    const int32_t formCount = m_current->GetPluralCount();
    for (const XmlNode& entry : root->children)
    {
        const XmlNode* token = entry.FindChild(L"token");
        // Entries without a token element are skipped.
        if (!token)
            continue;
        const uint32_t key = TokenKey(token->ChildValue());
        std::set<PluralIndex> seen;  // the first element of a name counts
        for (const XmlNode& child : entry.children)
        {
            PluralIndex form = 0;
            if (child.kind != XmlNode::Kind::Element || !FormOfElement(child.name, stringId, formCount, form))
                continue;
            // Within an entry only the first element for each form is kept; a later entry with the
            // same key overwrites the earlier one.
            if (seen.insert(form).second)
                m_forms[form][key] = child.ChildValue();
        }
    }
}

std::wstring Localizer::Lookup(PluralIndex index, const std::wstring& token)
{
    auto form = m_forms.find(index);
    if (form != m_forms.end())
    {
        auto text = form->second.find(TokenKey(token));
        if (text != form->second.end())
            return text->second;
    }
    // Recorded both when the form has no table and when the token is absent from it.
    m_missing.insert(token);
    return token;
}

}  // namespace GuiFramework
