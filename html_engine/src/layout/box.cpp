/*
 * Finds a text run's characters, either in its text node's text or in its own copy, and adds the
 * ellipsis when asked. Also creates an element's box the first time layout writes to it, while
 * every text node gets one shared static box.
 */
#include "html_engine/src/layout/box.h"

namespace html_engine {

namespace {

const wchar_t kEllipsis = wchar_t(0x2026);

// The run's characters before the ellipsis; empty when the source no longer holds them.
std::wstring_view Characters(const TextRun& run)
{
    if (!run.source)
        return run.own ? std::wstring_view(*run.own) : std::wstring_view();
    const std::wstring& text = run.source->Text();
    // The source's text may have changed, so it is checked before slicing. For example, with text
    // of size 10, offset 8 and length 5, the check 10 - 8 = 2 < 5 gives empty.
    if (run.offset > text.size() || text.size() - run.offset < run.length)
        return std::wstring_view();
    return std::wstring_view(text).substr(run.offset, run.length);
}

}  // namespace

void BoxDeleter::operator()(Box* box) const
{
    delete box;
}

Box& MutableBoxOf(Node* node)
{
    if (node->IsText())
    {
        static Box none;
        return none;
    }
    if (!node->LayoutBox())
        node->SetLayoutBox(std::unique_ptr<Box, BoxDeleter>(new Box));
    return *node->LayoutBox();
}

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
    // Text() builds a copy with the ellipsis, so the view stays valid only while scratch is left
    // untouched.
    scratch = Text();
    return scratch;
}

}  // namespace html_engine
