/*
 * Answers questions about controls from the DOM and computed style: which element is a button,
 * drop-down or scroll container, whether it is disabled, what its own style properties say, which
 * option is selected and where its scroll bar lies. Upward walks through Parent find the nearest
 * match, so a node inside a button or select belongs to it.
 */
#include "html_engine/src/win32/controls.h"

#include "html_engine/engine.h"
#include "html_engine/src/css/style.h"
#include "html_engine/src/layout/box.h"

#include <algorithm>
#include <cstdlib>

namespace html_engine {
namespace win32 {
namespace {

const char kDropDownBehavior[] = "dropdown-select";
const char kButtonBehavior[] = "button";

bool IsDropDownSelect(const Node* node)
{
    if (!node->IsElement() || node->Tag() != "select")
        return false;
    const std::wstring* type = node->Attribute("type");
    if (type && *type == L"select-dropdown")
        return true;
    const ComputedStyle* style = node->Style();
    return style && style->behavior == kDropDownBehavior;
}

bool IsButtonElement(const Node* node)
{
    if (!node->IsElement())
        return false;
    if (node->Tag() == "button")
        return true;
    const ComputedStyle* style = node->Style();
    return style && style->behavior == kButtonBehavior;
}

}  // namespace

bool IsEngineBehavior(const std::string& name)
{
    return name == kButtonBehavior || name == kDropDownBehavior;
}

bool IsHostBehavior(const std::string& name)
{
    // Any named behavior other than none and the engine's two is left to the host.
    return !name.empty() && name != "none" && !IsEngineBehavior(name);
}

bool IsDisabled(const Node* node)
{
    for (const Node* element = node; element; element = element->Parent())
    {
        if (element->State() & ENGINE_STATE_DISABLED)
            return true;
    }
    return false;
}

void ChangeState(Node* node, unsigned set, unsigned clear)
{
    if (node)
        SetStateAndRestyle(node, (node->State() | set) & ~clear);
}

Node* ButtonOf(Node* node)
{
    for (Node* element = node; element; element = element->Parent())
    {
        if (IsButtonElement(element))
            return element;
    }
    return nullptr;
}

Node* DropDownOf(Node* node)
{
    for (Node* element = node; element; element = element->Parent())
    {
        if (IsDropDownSelect(element))
            return element;
    }
    return nullptr;
}

Node* ScrollContainerOf(Node* node)
{
    for (Node* element = node; element; element = element->Parent())
    {
        const Box& box = BoxOf(element);
        // Only content taller than the padding box counts, so a scrolling box with nothing to
        // scroll passes the search on to its ancestors.
        if (element->IsElement() && box.laidOut && box.scrolls && box.contentHeight > box.paddingBox().h)
            return element;
    }
    return nullptr;
}

std::string StyleText(const Node* node, const std::string& property)
{
    const ComputedStyle* style = node ? node->Style() : nullptr;
    if (!style)
        return {};
    // The first declaration of the property wins; a null node, no style or no declaration gives
    // empty text.
    for (const auto& declared : style->declared)
    {
        if (declared.first == property)
            return declared.second;
    }
    return {};
}

int StylePixels(const Node* node, const std::string& property, int fallback)
{
    const std::string text = StyleText(node, property);
    if (text.empty())
        return fallback;
    char* end = nullptr;
    // Only the leading number counts, truncated toward zero: 12.7px gives 12, and text with no
    // number gives the fallback.
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? fallback : int(value);
}

std::wstring StyleUrl(const Node* node, const std::string& property)
{
    const std::string text = StyleText(node, property);
    const size_t open = text.find("url(");
    const size_t close = text.rfind(')');
    // The text between url( and the last closing parenthesis, with quotes and spaces trimmed from
    // both ends: url('a.png') gives a.png.
    if (open == std::string::npos || close == std::string::npos || close < open + 4)
        return {};
    std::string inner = text.substr(open + 4, close - open - 4);
    while (!inner.empty() && (inner.front() == '"' || inner.front() == '\'' || inner.front() == ' '))
        inner.erase(inner.begin());
    while (!inner.empty() && (inner.back() == '"' || inner.back() == '\'' || inner.back() == ' '))
        inner.pop_back();
    return std::wstring(inner.begin(), inner.end());  // resolved URLs are ASCII paths
}

bool StyleColor(const Node* node, const std::string& property, Color& colour)
{
    const std::string text = StyleText(node, property);
    return !text.empty() && ParseColor(text, colour);
}

std::vector<Node*> Options(const Node* select)
{
    std::vector<Node*> options;
    for (Node* child : select->Children())
    {
        if (child->IsElement() && child->Tag() == "option")
            options.push_back(child);
    }
    return options;
}

int OptionValue(const Node* option, int index)
{
    const std::wstring* value = option->Attribute("value");
    // A missing or empty value attribute makes the index the value; _wtoi turns text that is not a
    // number into 0.
    if (!value || value->empty())
        return index;
    return _wtoi(value->c_str());
}

int SelectedIndex(Node* select)
{
    const std::vector<Node*> options = Options(select);
    // -1 only when there are no options; an engine value that is not an integer, or that no option
    // carries, selects the first option.
    if (options.empty())
        return -1;
    EngineValue value{};
    EngineValueInit(&value);
    EngineGetValue(reinterpret_cast<HELEMENT>(select), &value);
    INT current = 0;
    const bool known = EngineValueIntData(&value, &current) == 0 && value.type == ENGINE_VALUE_INT;
    EngineValueClear(&value);
    if (known)
    {
        for (size_t i = 0; i < options.size(); ++i)
        {
            if (OptionValue(options[i], int(i)) == current)
                return int(i);
        }
    }
    return 0;
}

std::wstring OptionText(const Node* option)
{
    std::wstring text = InnerText(option);
    const size_t first = text.find_first_not_of(L" \t\r\n");
    const size_t last = text.find_last_not_of(L" \t\r\n");
    return first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
}

ScrollBar ScrollBarOf(Document& document, Node* container)
{
    ScrollBar bar;
    if (!container)
        return bar;
    const Box& box = BoxOf(container);
    if (!box.laidOut || !box.scrolls)
        return bar;
    const Rect border = document.ClientRect(container);
    const int padLeft = border.x + box.borderLeft, padTop = border.y + box.borderTop;
    const int padWidth = border.w - box.borderLeft - box.borderRight;
    const int padHeight = border.h - box.borderTop - box.borderBottom;
    bar.visibleHeight = padHeight;
    bar.contentHeight = box.contentHeight;
    // The offset is clamped into 0..maxScroll, where maxScroll is how far the content exceeds the
    // padding box.
    bar.maxScroll = std::max(0, box.contentHeight - padHeight);
    bar.scroll = std::min(std::max(box.scrollY, 0), bar.maxScroll);
    // No bar shows when there is nothing to scroll or no height to show it in; the heights are
    // still filled in.
    if (bar.maxScroll <= 0 || padHeight <= 0)
        return bar;
    const int width = StylePixels(container, "scrollbar-width", 8);
    bar.visible = true;
    bar.track = RECT{padLeft + padWidth - width, padTop, padLeft + padWidth, padTop + padHeight};
    const int minThumb = StylePixels(container, "scrollbar-thumb-min-height", 17);
    // The thumb's share of the track is the visible share of the content, within the minimum and
    // the track: padding 100 and content 400 give 25. 64-bit products keep large heights from
    // overflowing.
    int thumb = int(int64_t(padHeight) * padHeight / std::max(1, box.contentHeight));
    thumb = std::min(padHeight, std::max(thumb, minThumb));
    const int travel = padHeight - thumb;
    // The thumb moves over the rest of the track in step with the scroll: travel 75 and scroll 150
    // of 300 give top 37.
    const int top = travel <= 0 ? 0 : int(int64_t(travel) * bar.scroll / bar.maxScroll);
    bar.thumb = RECT{bar.track.left, padTop + top, bar.track.right, padTop + top + thumb};
    return bar;
}

int ScrollForThumb(const ScrollBar& bar, int thumbTop)
{
    const int thumb = bar.thumb.bottom - bar.thumb.top;
    const int travel = (bar.track.bottom - bar.track.top) - thumb;
    if (travel <= 0)
        return 0;
    // Reverses ScrollBarOf's placement; thumbTop is in client coordinates and is clamped to the
    // track, so top 37 over travel 75 with maxScroll 300 gives 148.
    const int offset = std::min(std::max(thumbTop - int(bar.track.top), 0), travel);
    return int(int64_t(offset) * bar.maxScroll / travel);
}

}  // namespace win32
}  // namespace html_engine
