/*
 * Gives a text run its characters. They are a slice of its source node's text, or its own string
 * when it has no source, and a trailing ellipsis is added when the run has one.
 */
#include "html_engine/src/dom/box.h"

#include "html_engine/src/dom/node.h"

namespace html_engine {

namespace {

const wchar_t kEllipsis = wchar_t(0x2026);

// The run's characters before the ellipsis; empty when the source no longer holds them.
std::wstring_view Characters(const TextRun& run)
{
    if (!run.source)
        return run.own ? std::wstring_view(*run.own) : std::wstring_view();
    const std::wstring& text = run.source->Text();
    // Written as a subtraction so offset plus length cannot overflow; a source text now shorter
    // than the slice gives an empty view instead of a read past its end.
    if (run.offset > text.size() || text.size() - run.offset < run.length)
        return std::wstring_view();
    return std::wstring_view(text).substr(run.offset, run.length);
}

}  // namespace

std::wstring TextRun::Text() const
{
    std::wstring text(Characters(*this));
    if (ellipsis)
        text += kEllipsis;
    return text;
}

std::wstring_view TextRun::View(std::wstring& scratch) const
{
    if (!ellipsis)
        return Characters(*this);
    // Adding the ellipsis needs a copy, so the view points into scratch, which must outlive it.
    scratch = Text();
    return scratch;
}

}  // namespace html_engine
