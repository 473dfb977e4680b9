// Intrinsic widths: the narrowest and the widest a box can be laid out without overflow, for widths that
// shrink to fit (inline-blocks, absolutely positioned boxes, horizontal flow) and for the page's minimum
// content width.
#pragma once

#include "html_engine/src/layout/box_model.h"

namespace html_engine {

class LayoutPass;
class Node;

class IntrinsicWidths
{
public:
    explicit IntrinsicWidths(LayoutPass& pass) : m_pass(pass) {}
    IntrinsicWidths(const IntrinsicWidths&) = delete;
    IntrinsicWidths& operator=(const IntrinsicWidths&) = delete;

    // Of n's margin box: its given width, else its content's within its minimum and maximum width.
    Intrinsic Outer(Node* n);
    // Of n's content: a select's widest option, an image's width, blocks side by side or one below the
    // other, and runs of inline content.
    Intrinsic Content(Node* n);

private:
    LayoutPass& m_pass;
};

}  // namespace html_engine
