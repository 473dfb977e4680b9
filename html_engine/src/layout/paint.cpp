/*
 * Paints the laid out tree depth first. For each element, TreePainter paints its background,
 * borders and image, then its text runs and children, then its foreground image. It keeps a stack
 * of clip rectangles, starting with the requested area and narrowed by each clipping box, and
 * skips children that cannot show. It also carries dy, the summed scroll offset of the boxes
 * around, and subtracts it from the boxes' y to get where they show.
 */
#include "html_engine/src/layout/paint.h"

#include "html_engine/src/css/style.h"
#include "html_engine/src/dom/node.h"
#include "html_engine/src/layout/box.h"
#include "html_engine/src/layout/page_resources.h"
#include "html_engine/src/layout/stacked.h"
#include "html_engine/src/platform/platform.h"

#include <algorithm>
#include <vector>

namespace html_engine {

namespace {

Rect Shifted(Rect r, int dy)
{
    // A positive offset moves the rectangle up, as scrolling down does to content.
    r.y -= dy;
    return r;
}

bool Intersect(const Rect& a, const Rect& b)
{
    // Edges that only touch do not count, and a rectangle with no width or height never intersects
    // anything.
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

Rect Intersection(const Rect& a, const Rect& b)
{
    const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const int right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    // Rectangles that do not meet give a size of zero, never a negative one.
    return Rect{x, y, std::max(0, right - x), std::max(0, bottom - y)};
}

class TreePainter
{
public:
    TreePainter(const PageResources& r, Painter& p, const Rect& area) : m_resources(r), m_painter(p), m_clips{area} {}

    void PaintNode(const Node* n, int dy)
    {
        const Box& b = BoxOf(n);
        // Text nodes and boxes not laid out paint nothing, and neither do their children.
        if (!n->IsElement() || !b.laidOut)
            return;
        const ComputedStyle* style = n->Style();
        if (!style)
            return;
        const ComputedStyle& s = *style;
        const bool visible = s.visibility == Visibility::Visible;
        // Inline elements paint no background or borders of their own; their text is painted from
        // the runs of their block.
        const bool isInline = s.display == Display::Inline;
        Rect border = Shifted(b.border, dy);

        if (visible && !isInline)
        {
            if (s.backgroundColor.Visible())
                m_painter.FillRect(border, s.backgroundColor);
            PaintLayer(s.backgroundImage, border);
            PaintBorders(s, b, border);
            if (n->Tag() == "img")
                PaintImg(n, Shifted(b.contentBox(), dy));
        }

        // The children and the runs of a scroll container move with its scroll offset; its own
        // background and borders do not.
        int childDy = dy + (b.scrolls ? b.scrollY : 0);
        if (b.clips)
        {
            const Rect padding = Shifted(b.paddingBox(), dy);
            // The clip is the padding box, so the box's own borders stay outside it and are not
            // cut.
            m_painter.PushClip(padding);
            m_clips.push_back(Intersection(m_clips.back(), padding));
        }
        if (visible)
            for (const TextRun& run : b.runs)
            {
                const ComputedStyle* rs = run.style ? run.style->Style() : nullptr;
                // A run is painted only when both the block and the element whose style it carries
                // are visible.
                if (!rs || rs->visibility != Visibility::Visible)
                    continue;
                // The view may point into m_scratch, so it is used before the next run can
                // overwrite it.
                const std::wstring_view text = run.View(m_scratch);
                m_painter.DrawText(run.rect.x, run.rect.y - childDy, rs->font, rs->color, text.data(), text.size());
            }
        // The children of a stacked box that meet the area being painted are found by position, so a long
        // scrolled list costs only its visible lines.
        const Rect area = m_clips.back();
        const auto& children = n->Children();
        for (size_t i = b.stacked ? FirstChildBelow(n, area.y + childDy) : 0; i < children.size(); ++i)
        {
            const Node* c = children[i];
            const Box& cb = BoxOf(c);
            const bool boxed = c->IsElement() && cb.laidOut;
            // In a stacked box, once a laid out child's top is at or below the area's bottom, no
            // later child is painted.
            if (boxed && b.stacked && cb.border.y - childDy >= area.bottom())
                break;
            // A child that keeps its content inside its border box paints nothing outside it: one outside
            // the area being painted is skipped whole.
            if (boxed && cb.contained && !Intersect(Shifted(cb.border, childDy), area))
                continue;
            PaintNode(c, childDy);
        }
        if (b.clips)
        {
            // The clip is popped in the reverse order of the push, so the stack and the painter's
            // clips stay matched.
            m_clips.pop_back();
            m_painter.PopClip();
        }
        if (visible && !isInline)
            PaintLayer(s.foregroundImage, border);
    }

private:
    void PaintBorders(const ComputedStyle& s, const Box& b, const Rect& r)
    {
        const Sides<Color>& colour = s.borderColor;
        // A side is painted only when it has a width and a visible colour; top and bottom span the
        // full width, and left and right are painted over the corners.
        if (b.borderTop && colour.top.Visible())
            m_painter.FillRect(Rect{r.x, r.y, r.w, b.borderTop}, colour.top);
        if (b.borderBottom && colour.bottom.Visible())
            m_painter.FillRect(Rect{r.x, r.bottom() - b.borderBottom, r.w, b.borderBottom}, colour.bottom);
        if (b.borderLeft && colour.left.Visible())
            m_painter.FillRect(Rect{r.x, r.y, b.borderLeft, r.h}, colour.left);
        if (b.borderRight && colour.right.Visible())
            m_painter.FillRect(Rect{r.right() - b.borderRight, r.y, b.borderRight, r.h}, colour.right);
    }

    void PaintImg(const Node* n, const Rect& content)
    {
        const Image* image = ImgImage(m_resources, n);
        if (!image || content.w <= 0 || content.h <= 0)
            return;
        // The whole image is scaled into the content box.
        m_painter.DrawImage(*image, Rect{0, 0, image->Width(), image->Height()}, content);
    }

    void PaintLayer(const ImageLayer& layer, const Rect& area)
    {
        if (layer.url.empty() || area.w <= 0 || area.h <= 0)
            return;
        const Image* image = m_resources.FindImage(layer.url);
        if (!image || image->Width() <= 0 || image->Height() <= 0)
            return;
        const int iw = image->Width(), ih = image->Height();
        const Rect source{0, 0, iw, ih};
        // These two modes scale the whole image to fill the area, with no tiling.
        if (layer.repeat == "expand" || layer.repeat == "stretch")
        {
            m_painter.DrawImage(*image, source, area);
            return;
        }
        // Positions resolve against the space left over, the area's size minus the image's size.
        int x = area.x + layer.x.Resolve(area.w - iw);
        int y = area.y + layer.y.Resolve(area.h - ih);
        bool repeatX = layer.repeat == "repeat" || layer.repeat == "repeat-x";
        bool repeatY = layer.repeat == "repeat" || layer.repeat == "repeat-y";
        // Tiles that hang over the area are cut at its edges.
        m_painter.PushClip(area);
        int x0 = x, y0 = y;
        // The start steps back whole tiles until it is at or before the area's left edge: with x
        // 30 past it and tiles 20 wide, x0 goes 30, 10, then -10.
        if (repeatX)
            while (x0 > area.x)
                x0 -= iw;
        if (repeatY)
            while (y0 > area.y)
                y0 -= ih;
        // Without repeat, each loop runs once, giving a single tile at (x, y).
        for (int ty = y0; ty < area.bottom(); ty += ih)
        {
            for (int tx = x0; tx < area.right(); tx += iw)
            {
                Rect dest{tx, ty, iw, ih};
                if (Intersect(dest, area))
                    m_painter.DrawImage(*image, source, dest);
                if (!repeatX)
                    break;
            }
            if (!repeatY)
                break;
        }
        m_painter.PopClip();
    }

    const PageResources& m_resources;
    Painter& m_painter;
    std::vector<Rect> m_clips;  // the area being painted, narrowed by each clipping box entered
    std::wstring m_scratch;     // the characters of a run cut short
};

}  // namespace

void PaintTree(const Node* root, const PageResources& resources, Painter& painter, const Rect& area)
{
    // Painting starts with no scroll offset at the root.
    TreePainter(resources, painter, area).PaintNode(root, 0);
}

}  // namespace html_engine
