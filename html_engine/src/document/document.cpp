/*
 * Holds a parsed page (its node tree, style sheets, decoded images and media variables) and drives
 * styling, layout, painting and hit testing. Load parses the HTML, gathers sheets in document
 * order with their @import sheets, loads @font-face fonts and requests images. Every resource goes
 * through Request, which asks the host and expects a synchronous answer through ProvideData during
 * that call. Edits only set flags (style dirty, layout dirty, sheets changed) and ask for one
 * repaint. EnsureLayout, run by Paint, HitTest, ClientRect and SetScroll, then restyles and lays
 * out only what those flags or a size change require. Behaviour changes and newly inserted
 * windowed elements are queued until the host takes them.
 */
#include "html_engine/src/document/document.h"

#include "html_engine/src/base/text.h"
#include "html_engine/src/base/url.h"
#include "html_engine/src/base/utf.h"
#include "html_engine/src/dom/controls.h"
#include "html_engine/src/html/html_parser.h"
#include "html_engine/src/layout/box.h"
#include "html_engine/src/layout/layout.h"
#include "html_engine/src/layout/paint.h"
#include "html_engine/src/layout/stacked.h"

#include <algorithm>

namespace html_engine {

namespace {

// A link counts as a style sheet only when its href is not empty. With a rel attribute, rel must
// contain "stylesheet" anywhere, so "alternate stylesheet" also counts. With no rel, type must be
// text/css.
bool IsStyleSheetLink(const Node* link)
{
    const std::wstring* rel = link->Attribute("rel");
    const std::wstring* href = link->Attribute("href");
    if (!href || href->empty())
        return false;
    if (rel)
        return AsciiLower(AsciiNarrow(*rel)).find("stylesheet") != std::string::npos;
    const std::wstring* type = link->Attribute("type");
    return type && AsciiLower(AsciiNarrow(*type)) == "text/css";
}

// A preorder walk that visits the parent before its children. This is what puts sheets and images
// in document order.
template <typename F>
void Walk(Node* node, F&& f)
{
    f(node);
    for (Node* c : node->Children())
        Walk(c, f);
}

}  // namespace

// Null when the node's observer is not a Document.
Document* OwnerDocument(const Node* node)
{
    return dynamic_cast<Document*>(node->Observer());
}

Document::Document(std::shared_ptr<Platform> platform)
    : m_platform(std::move(platform)), m_root(Node::CreateElement("html"))
{
    m_root->SetObserver(this);
}

// Elements referenced elsewhere outlive the document: none keeps a mark or an observer of it. The tree
// goes before the style sheets and images.
Document::~Document()
{
    ClearElementRecords();
    ClearStateRestyles();
    m_root->SetObserver(nullptr);
    m_root.Reset();
}

void Document::ClearElementRecords()
{
    m_enteredWindowed.clear();
    m_behaviorChanges.clear();
    m_behaviorChanged.clear();
}

// The swap hands over the whole list and leaves the queue empty for the next round.
std::vector<NodeRef> Document::TakeEnteredWindowed()
{
    std::vector<NodeRef> taken;
    taken.swap(m_enteredWindowed);
    return taken;
}

std::vector<Document::BehaviorChange> Document::TakeBehaviorChanges()
{
    std::vector<BehaviorChange> taken;
    if (m_behaviorChanges.empty())
        return taken;  // the usual case, every paint: nothing to clear
    taken.swap(m_behaviorChanges);
    m_behaviorChanged.clear();
    return taken;
}

// A new style whose behaviour differs from the old one's is reported to the window half.
void Document::NoteBehaviorChange(Node* node, const ComputedStyle* old, const ComputedStyle& now)
{
    // An element with no style before is compared as if its behaviour were empty. A reused shared
    // style (old == &now) reports nothing.
    static const std::string kNoBehavior;
    const std::string& before = old ? old->behavior : kNoBehavior;
    if (old != &now && before != now.behavior)
        RecordBehaviorChange(node, before, old != nullptr);
}

void Document::RecordBehaviorChange(Node* node, const std::string& from, bool styledBefore)
{
    // The set keeps one entry per element until the next TakeBehaviorChanges.
    if (!m_behaviorChanged.insert(node).second)
        return;  // the first change since the last take keeps what the element had before
    m_behaviorChanges.push_back(BehaviorChange{NodeRef(node), from, styledBefore});
}

bool Document::Request(const std::wstring& uri, ResourceType type, Node* principal, std::vector<uint8_t>& data)
{
    data.clear();
    if (!m_host)
        return false;
    // The outer pending request is saved and then restored. This lets a request made while another
    // is pending keep the outer one answerable afterwards.
    const std::wstring* prevUri = m_pendingUri;
    std::vector<uint8_t>* prevData = m_pendingData;
    bool prevAnswered = m_pendingAnswered;
    ResourceType prevType = m_pendingType;
    m_pendingUri = &uri;
    m_pendingData = &data;
    m_pendingAnswered = false;
    m_pendingType = type;
    // The host must call ProvideData with the same uri inside this call for the answer to count.
    // An answer with no bytes still returns false.
    m_host->RequestResource(uri, type, principal);
    bool answered = m_pendingAnswered;
    m_pendingUri = prevUri;
    m_pendingData = prevData;
    m_pendingAnswered = prevAnswered;
    m_pendingType = prevType;
    return answered && !data.empty();
}

bool Document::ProvideData(const std::wstring& uri, const uint8_t* data, size_t size, ResourceType* type)
{
    // An answer to the request in progress fills the caller's buffer. Any other uri counts only if
    // it names an image already in the table, and an unknown uri returns false.
    if (m_pendingUri && *m_pendingUri == uri)
    {
        m_pendingAnswered = true;
        if (data && size)
            m_pendingData->assign(data, data + size);
        if (type)
            *type = m_pendingType;
        return true;
    }
    // A late answer for an image.
    auto it = m_images.find(uri);
    if (it == m_images.end())
        return false;
    if (type)
        *type = kResourceImage;
    if (data && size)
    {
        it->second = m_platform->DecodeImage(data, size);
        MarkDirty();
    }
    return true;
}

void Document::Load(const uint8_t* html, size_t size, const std::wstring& baseUrl)
{
    // Everything from the previous page is dropped before parsing. m_sheetsChanged makes the next
    // UpdateStyles hand the new sheets to the resolver and restyle the whole tree.
    ClearElementRecords();
    ClearStateRestyles();
    m_root->SetObserver(nullptr);
    m_root = Node::CreateElement("html");
    m_root->SetObserver(this);
    m_baseUrl = baseUrl;
    m_sheets.clear();
    m_images.clear();
    m_loadedFonts.clear();
    m_sheetsChanged = true;
    MarkDirty();

    ParseDocument(DecodeUtf8(html, size), m_root.Get());

    // Style sheets in document order: linked ones and <style> elements.
    std::vector<std::shared_ptr<StyleSheet>> sheets;
    // Sources are collected first and loaded after the walk, so no request runs in the middle of
    // walking the tree.
    std::vector<Node*> sources;
    Walk(m_root.Get(), [&](Node* n) {
        if (n->IsElement() && ((n->Tag() == "link" && IsStyleSheetLink(n)) || n->Tag() == "style"))
            sources.push_back(n);
    });
    for (Node* n : sources)
    {
        // IsStyleSheetLink has already checked that href exists and is not empty.
        if (n->Tag() == "link")
            LoadSheet(ResolveUrl(m_baseUrl, *n->Attribute("href")), sheets, 0);
        else
            AddSheet(ParseStyleSheet(EncodeUtf8(InnerText(n)), m_baseUrl), sheets, 0);
    }
    m_sheets = std::move(sheets);

    // Fonts of @font-face rules.
    for (const auto& sheet : m_sheets)
        for (const FontFace& face : sheet->fontFaces)
        {
            // A font URL is loaded once across all sheets. It is recorded even when its request
            // fails, so a failed font is not asked for again.
            if (face.url.empty() ||
                std::find(m_loadedFonts.begin(), m_loadedFonts.end(), face.url) != m_loadedFonts.end())
                continue;
            m_loadedFonts.push_back(face.url);
            std::vector<uint8_t> data;
            if (Request(face.url, kResourceFont, m_root.Get(), data))
                m_platform->AddFont(DecodeUtf8(face.family), data.data(), data.size());
        }

    // Images: <img> in document order, then those the style sheets name.
    OnNodesInserted(m_root.Get());
    for (const auto& sheet : m_sheets)
        for (const auto& url : sheet->imageUrls)
            RequestImage(url, m_root.Get());
}

void Document::LoadSheet(const std::wstring& url, std::vector<std::shared_ptr<StyleSheet>>& into, int depth)
{
    // A sheet already in `into` is skipped. A sheet joins `into` only after its imports, so an
    // import cycle such as A importing B importing A is ended by the depth limit instead.
    if (depth > 8)
        return;
    for (const auto& s : into)
        if (s->url == url)
            return;
    std::vector<uint8_t> data;
    if (!Request(url, kResourceStyle, m_root.Get(), data))
        return;
    AddSheet(ParseStyleSheet(std::string(data.begin(), data.end()), url), into, depth);
}

void Document::AddSheet(std::shared_ptr<StyleSheet> sheet, std::vector<std::shared_ptr<StyleSheet>>& into, int depth)
{
    for (const auto& import : sheet->imports)
        LoadSheet(import, into, depth + 1);
    // Imported sheets are placed before the sheet that imports them.
    into.push_back(std::move(sheet));
}

void Document::RequestImage(const std::wstring& url, Node* principal)
{
    if (url.empty() || m_images.count(url))
        return;
    // The null entry goes in before the request. It stops a second request for the same URL and
    // lets a late ProvideData find the image. A failed request leaves the entry null.
    m_images[url] = nullptr;
    std::vector<uint8_t> data;
    if (Request(url, kResourceImage, principal, data))
        m_images[url] = m_platform->DecodeImage(data.data(), data.size());
}

// Runs for the whole tree on Load and for each subtree added later. It requests <img> sources,
// queues windowed elements and reports styled elements that have a behaviour.
void Document::OnNodesInserted(Node* subtreeRoot)
{
    if (!subtreeRoot)
        return;
    Walk(subtreeRoot, [&](Node* n) {
        if (!n->IsElement())
            return;
        if (n->Tag() == "img")
            if (const std::wstring* src = n->Attribute("src"))
                if (!src->empty())
                    RequestImage(ResolveUrl(m_baseUrl, *src), n);
        if (IsWindowedElement(n))
            m_enteredWindowed.emplace_back(n);
        // An element styled before (moved, or back in the page) keeps its style: its behaviour is
        // given to it again as to a new one.
        if (n->Style() && !n->Style()->behavior.empty())
            RecordBehaviorChange(n, std::string(), false);
    });
}

void Document::Paint(Painter& painter, const Rect& area)
{
    EnsureLayout();
    PaintTree(m_root.Get(), *this, painter, area);
}

const Image* Document::FindImage(const std::wstring& url) const
{
    auto it = m_images.find(url);
    return it == m_images.end() ? nullptr : it->second.get();
}

// Given variables overwrite or add entries. Variables not named are kept, because none are removed
// here.
void Document::SetMediaVars(const std::map<std::wstring, std::wstring>& vars)
{
    for (const auto& v : vars)
        m_mediaVars[v.first] = v.second;
    m_sheetsChanged = true;
    MarkDirty();
}

void Document::MarkDirty()
{
    m_layoutDirty = true;
    RequestRepaint();
}

void Document::LayoutChanged()
{
    MarkDirty();
}

void Document::StyleChanged()
{
    m_styleDirty = true;
    RequestRepaint();
}

// Only one Invalidate is sent until EnsureLayout clears m_repaintRequested, so many edits between
// paints cost one repaint.
void Document::RequestRepaint()
{
    if (!m_repaintRequested)
    {
        m_repaintRequested = true;
        if (m_host)
            m_host->Invalidate();
    }
}

// Text nodes have no style of their own. Once an element is restyled, `force` is passed to every
// descendant, because their inherited values may change. `like` is the previous styled element
// sibling. When the resolver finds it would style this node the same way, its style object is
// shared instead of computed.
void Document::Restyle(Node* node, const std::shared_ptr<const ComputedStyle>& parent, bool force, const Node* like)
{
    if (node->IsText())
    {
        node->styleDirty = false;
        return;
    }
    if (force || node->styleDirty)
    {
        std::shared_ptr<const ComputedStyle> style =
            like && m_resolver.SameStyle(*like, *node) ? like->SharedStyle() : m_resolver.Compute(node, parent);
        const ComputedStyle* old = node->Style();
        // Layout is needed when there was no style before, or when a different style changes
        // layout.
        if (!old || (old != style.get() && !SameLayout(*old, *style)))
            m_layoutDirty = true;
        NoteBehaviorChange(node, old, *style);
        node->SetStyle(std::move(style));
        node->stateStyleDirty = false;
        force = true;
    }
    node->styleDirty = false;
    if (force || node->descendantStyleDirty)
        RestyleChildren(node, force);
    node->descendantStyleDirty = false;
}

void Document::RestyleChildren(Node* node, bool force)
{
    // A child may take the style of the element child before it: the lines of a long list are styled once.
    const Node* previous = nullptr;
    for (Node* c : node->Children())
    {
        Restyle(c, node->SharedStyle(), force, previous);
        if (c->IsElement())
            previous = c->Style() && !c->stateStyleDirty ? c : nullptr;
    }
}

void Document::UpdateStyles()
{
    m_styleDirty = false;
    bool force = false;
    // New sheets or media variables rebuild the resolver and force a restyle of every node.
    if (m_sheetsChanged)
    {
        m_resolver.SetSheets(m_sheets, m_mediaVars);
        m_sheetsChanged = false;
        force = true;
    }
    if (force || m_root->styleDirty || m_root->descendantStyleDirty)
        Restyle(m_root.Get(), nullptr, force, nullptr);
    // State restyles run after the tree pass. Elements that pass already restyled have their
    // stateStyleDirty cleared and are skipped.
    RestyleStates();
}

void Document::StateChanged(Node* element)
{
    // An element is queued once. An element already waiting for a full restyle is not queued,
    // since that pass covers it.
    if (!element->stateStyleDirty && !element->styleDirty)
    {
        m_stateRestyles.emplace_back(element);
        element->stateStyleDirty = true;
    }
    StyleChanged();
}

void Document::RestyleStates()
{
    if (m_stateRestyles.empty())
        return;
    // Ancestors first: an element's style is computed from its parent's.
    std::vector<std::pair<size_t, Node*>> byDepth;
    for (const NodeRef& n : m_stateRestyles)
    {
        // Depth is the number of ancestors, counted by walking up the parents.
        size_t depth = 0;
        for (const Node* p = n->Parent(); p; p = p->Parent())
            ++depth;
        byDepth.emplace_back(depth, n.Get());
    }
    // A stable sort keeps the order of the queue among elements at the same depth.
    std::stable_sort(
        byDepth.begin(), byDepth.end(),
        [](const std::pair<size_t, Node*>& a, const std::pair<size_t, Node*>& b) { return a.first < b.first; });
    for (const auto& entry : byDepth)
    {
        Node* n = entry.second;
        Node* parent = n == m_root.Get() ? nullptr : n->Parent();
        // Skipped: elements already restyled (for example, by an ancestor's pass), elements no
        // longer in this document, and elements whose parent has no style to inherit from.
        if (!n->stateStyleDirty || OwnerDocument(n) != this || (n != m_root.Get() && (!parent || !parent->Style())))
            continue;
        std::shared_ptr<const ComputedStyle> style = m_resolver.Compute(n, parent ? parent->SharedStyle() : nullptr);
        const ComputedStyle* old = n->Style();
        const bool changed = old != style.get();
        if (changed && (!old || !SameLayout(*old, *style)))
            m_layoutDirty = true;
        NoteBehaviorChange(n, old, *style);
        n->SetStyle(std::move(style));
        n->stateStyleDirty = false;
        // The subtree inherits from the element's style and may match selectors on its state.
        if (changed || m_resolver.StatesTestedOnAncestors())
            RestyleChildren(n, true);
    }
    ClearStateRestyles();
}

void Document::ClearStateRestyles()
{
    std::vector<NodeRef> nodes;
    nodes.swap(m_stateRestyles);
    // Clears the flag on elements left unprocessed as well, so StateChanged can queue them again.
    for (const NodeRef& n : nodes)
        n->stateStyleDirty = false;
}

void Document::SetViewport(int width, int height)
{
    if (width != m_viewportWidth || height != m_viewportHeight)
    {
        m_viewportWidth = width;
        m_viewportHeight = height;
        MarkDirty();
    }
}

void Document::RunLayout(int width, int height)
{
    UpdateStyles();
    LayoutContext ctx{m_platform.get(), this};
    LayoutTree(ctx, m_root.Get(), width, height);
    m_laidOutWidth = width;
    m_laidOutHeight = height;
    ++m_layoutCount;
    m_layoutDirty = false;
}

void Document::EnsureLayout()
{
    int width = m_viewportWidth;
    int height = m_viewportHeight;
    // With width <= 0, layout uses a height of 0.
    if (width <= 0)
    {
        // No window size yet: keep the width last measured at, else the minimum content width.
        width = m_laidOutWidth > 0 ? m_laidOutWidth : MinContentWidth();
        height = 0;
    }
    m_repaintRequested = false;
    UpdateStyles();
    if (m_layoutDirty || width != m_laidOutWidth || height != m_laidOutHeight)
        RunLayout(width, height);
}

int Document::MinContentWidth()
{
    UpdateStyles();
    LayoutContext ctx{m_platform.get(), this};
    return html_engine::MinContentWidth(ctx, m_root.Get());
}

int Document::MinContentHeight(int width)
{
    UpdateStyles();
    // Layout runs at `width` with height 0. The result is the root's border height plus its top
    // and bottom margins, with percentages taken against the width: 10% margins at width 300 add
    // 30 + 30.
    if (m_layoutDirty || width != m_laidOutWidth || m_laidOutHeight != 0)
        RunLayout(width, 0);
    const Box& b = BoxOf(m_root.Get());
    const ComputedStyle* s = m_root->Style();
    int margins = s ? s->margin.top.Resolve(width) + s->margin.bottom.Resolve(width) : 0;
    return b.border.h + margins;
}

// Adds up the scrollY of every scrolling ancestor.
static void ScrollOffset(const Node* node, int& dy)
{
    for (const Node* p = node->Parent(); p; p = p->Parent())
        if (const Box& b = BoxOf(p); b.scrolls)
            dy += b.scrollY;
}

Rect Document::ClientRect(const Node* node)
{
    EnsureLayout();
    // An empty rect is returned for null, foreign or not yet laid out nodes. Otherwise the border
    // box is moved up by the ancestors' scroll.
    if (!node || OwnerDocument(node) != this || !BoxOf(node).laidOut)
        return Rect{};
    int dy = 0;
    ScrollOffset(node, dy);
    Rect r = BoxOf(node).border;
    r.y -= dy;
    return r;
}

static Node* HitTestNode(Node* node, int x, int y)
{
    const Box& b = BoxOf(node);
    if (node->IsText() || !b.laidOut)
        return nullptr;
    // Outside the padding box of a clipping element, only the element itself can be hit, and only
    // when the point is within its border.
    if (b.clips && !b.paddingBox().contains(x, y))
        return b.border.contains(x, y) ? node : nullptr;
    // Children are tested in content coordinates, shifted by the element's own scroll.
    int cy = y + (b.scrolls ? b.scrollY : 0);
    const auto& children = node->Children();
    size_t from = 0, to = children.size();
    if (b.stacked)
    {
        // Only the children at the point's height can hold it; they are found by position.
        from = FirstChildBelow(node, cy);
        to = from;
        auto below = [cy](const Node* c) { return c->IsElement() && BoxOf(c).laidOut && BoxOf(c).border.y > cy; };
        while (to < children.size() && !below(children[to]))
            ++to;
    }
    // Children are tried from last to first, so a later sibling wins where siblings overlap.
    for (size_t i = to; i-- > from;)
    {
        Node* c = children[i];
        if (c->IsText())
            continue;
        if (Node* hit = HitTestNode(c, x, cy))
            return hit;
    }
    const ComputedStyle* s = node->Style();
    // An element that is not visible is never the hit itself, though one of its children can be.
    if (b.border.contains(x, y) && s && s->visibility == Visibility::Visible)
        return node;
    return nullptr;
}

Node* Document::HitTest(int x, int y)
{
    EnsureLayout();
    Node* hit = HitTestNode(m_root.Get(), x, y);
    // The root is returned when nothing else is hit.
    return hit ? hit : m_root.Get();
}

void Document::SetScroll(Node* container, int y)
{
    EnsureLayout();
    if (!container || !BoxOf(container).scrolls)
        return;
    Box& b = MutableBoxOf(container);
    int viewport = b.paddingBox().h;
    // The scroll is clamped to 0..contentHeight - viewport: content 500 in a viewport of 200
    // allows 0 to 300, so 400 becomes 300. Only a repaint is requested, with no new layout.
    int maxScroll = std::max(0, b.contentHeight - viewport);
    int clamped = std::max(0, std::min(y, maxScroll));
    if (clamped != b.scrollY)
    {
        b.scrollY = clamped;
        if (m_host)
            m_host->Invalidate();
    }
}

}  // namespace html_engine
