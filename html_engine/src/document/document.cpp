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

template <typename F>
void Walk(Node* node, F&& f)
{
    f(node);
    for (Node* c : node->Children())
        Walk(c, f);
}

}  // namespace

Document* OwnerDocument(const Node* node)
{
    return dynamic_cast<Document*>(node->Observer());
}

Document::Document(std::shared_ptr<Platform> platform) : platform_(std::move(platform))
{
    root_ = Node::CreateElement("html");
    root_->SetObserver(this);
}

Document::~Document()
{
    ReleaseElementRecords();
    ReleaseStateRestyles();
    root_->SetObserver(nullptr);
    root_->Release();
}

void Document::ReleaseElementRecords()
{
    for (Node* n : TakeEnteredWindowed())
        n->Release();
    for (const BehaviorChange& change : TakeBehaviorChanges())
        change.node->Release();
}

std::vector<Node*> Document::TakeEnteredWindowed()
{
    std::vector<Node*> taken;
    taken.swap(enteredWindowed_);
    return taken;
}

std::vector<Document::BehaviorChange> Document::TakeBehaviorChanges()
{
    std::vector<BehaviorChange> taken;
    if (behaviorChanges_.empty())
        return taken;   // the usual case, every paint: nothing to clear
    taken.swap(behaviorChanges_);
    behaviorChanged_.clear();
    return taken;
}

// A new style whose behaviour differs from the old one's is reported to the window half.
void Document::NoteBehaviorChange(Node* node, const ComputedStyle* old, const ComputedStyle& now)
{
    static const std::string kNoBehavior;
    const std::string& before = old ? old->behavior : kNoBehavior;
    if (old != &now && before != now.behavior)
        RecordBehaviorChange(node, before, old != nullptr);
}

void Document::RecordBehaviorChange(Node* node, const std::string& from, bool styledBefore)
{
    if (!behaviorChanged_.insert(node).second)
        return;   // the first change since the last take keeps what the element had before
    node->AddRef();
    behaviorChanges_.push_back(BehaviorChange{node, from, styledBefore});
}

bool Document::Request(const std::wstring& uri, ResourceType type, Node* principal, std::vector<uint8_t>& data)
{
    data.clear();
    if (!host_)
        return false;
    const std::wstring* prevUri = pendingUri_;
    std::vector<uint8_t>* prevData = pendingData_;
    bool prevAnswered = pendingAnswered_;
    ResourceType prevType = pendingType_;
    pendingUri_ = &uri;
    pendingData_ = &data;
    pendingAnswered_ = false;
    pendingType_ = type;
    host_->RequestResource(uri, type, principal);
    bool answered = pendingAnswered_;
    pendingUri_ = prevUri;
    pendingData_ = prevData;
    pendingAnswered_ = prevAnswered;
    pendingType_ = prevType;
    return answered && !data.empty();
}

bool Document::ProvideData(const std::wstring& uri, const uint8_t* data, size_t size, ResourceType* type)
{
    if (pendingUri_ && *pendingUri_ == uri)
    {
        pendingAnswered_ = true;
        if (data && size)
            pendingData_->assign(data, data + size);
        if (type)
            *type = pendingType_;
        return true;
    }
    // A late answer for an image.
    auto it = images_.find(uri);
    if (it == images_.end())
        return false;
    if (type)
        *type = kResourceImage;
    if (data && size)
    {
        it->second = platform_->DecodeImage(data, size);
        MarkDirty();
    }
    return true;
}

void Document::Load(const uint8_t* html, size_t size, const std::wstring& baseUrl)
{
    ReleaseElementRecords();
    ReleaseStateRestyles();
    root_->SetObserver(nullptr);
    root_->Release();
    root_ = Node::CreateElement("html");
    root_->SetObserver(this);
    baseUrl_ = baseUrl;
    sheets_.clear();
    images_.clear();
    loadedFonts_.clear();
    sheetsChanged_ = true;
    MarkDirty();

    ParseDocument(DecodeUtf8(html, size), root_);

    // Style sheets in document order: linked ones and <style> elements.
    std::vector<std::shared_ptr<StyleSheet>> sheets;
    std::vector<Node*> sources;
    Walk(root_, [&](Node* n) {
        if (n->IsElement() && ((n->Tag() == "link" && IsStyleSheetLink(n)) || n->Tag() == "style"))
            sources.push_back(n);
    });
    for (Node* n : sources)
    {
        if (n->Tag() == "link")
            LoadSheet(ResolveUrl(baseUrl_, *n->Attribute("href")), sheets, 0);
        else
            AddSheet(ParseStyleSheet(EncodeUtf8(InnerText(n)), baseUrl_), sheets, 0);
    }
    sheets_ = std::move(sheets);

    // Fonts of @font-face rules.
    for (const auto& sheet : sheets_)
        for (const FontFace& face : sheet->fontFaces)
        {
            if (face.url.empty() || std::find(loadedFonts_.begin(), loadedFonts_.end(), face.url) != loadedFonts_.end())
                continue;
            loadedFonts_.push_back(face.url);
            std::vector<uint8_t> data;
            if (Request(face.url, kResourceFont, root_, data))
                platform_->AddFont(DecodeUtf8(face.family), data.data(), data.size());
        }

    // Images: <img> in document order, then those the style sheets name.
    OnNodesInserted(root_);
    for (const auto& sheet : sheets_)
        for (const auto& url : sheet->imageUrls)
            RequestImage(url, root_);
}

void Document::LoadSheet(const std::wstring& url, std::vector<std::shared_ptr<StyleSheet>>& into, int depth)
{
    if (depth > 8)
        return;
    for (const auto& s : into)
        if (s->url == url)
            return;
    std::vector<uint8_t> data;
    if (!Request(url, kResourceStyle, root_, data))
        return;
    AddSheet(ParseStyleSheet(std::string(data.begin(), data.end()), url), into, depth);
}

void Document::AddSheet(std::shared_ptr<StyleSheet> sheet, std::vector<std::shared_ptr<StyleSheet>>& into, int depth)
{
    for (const auto& import : sheet->imports)
        LoadSheet(import, into, depth + 1);
    into.push_back(std::move(sheet));
}

void Document::RequestImage(const std::wstring& url, Node* principal)
{
    if (url.empty() || images_.count(url))
        return;
    images_[url] = nullptr;
    std::vector<uint8_t> data;
    if (Request(url, kResourceImage, principal, data))
        images_[url] = platform_->DecodeImage(data.data(), data.size());
}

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
                    RequestImage(ResolveUrl(baseUrl_, *src), n);
        if (IsWindowedElement(n))
        {
            n->AddRef();
            enteredWindowed_.push_back(n);
        }
        // An element styled before (moved, or back in the page) keeps its style: its behaviour is
        // given to it again as to a new one.
        if (n->Style() && !n->Style()->behavior.empty())
            RecordBehaviorChange(n, std::string(), false);
    });
}

void Document::Paint(Painter& painter, const Rect& area)
{
    EnsureLayout();
    PaintTree(root_, *this, painter, area);
}

const Image* Document::FindImage(const std::wstring& url) const
{
    auto it = images_.find(url);
    return it == images_.end() ? nullptr : it->second.get();
}

void Document::SetMediaVars(const std::map<std::wstring, std::wstring>& vars)
{
    for (const auto& v : vars)
        mediaVars_[v.first] = v.second;
    sheetsChanged_ = true;
    MarkDirty();
}

void Document::MarkDirty()
{
    layoutDirty_ = true;
    RequestRepaint();
}

void Document::LayoutChanged()
{
    MarkDirty();
}

void Document::StyleChanged()
{
    styleDirty_ = true;
    RequestRepaint();
}

void Document::RequestRepaint()
{
    if (!repaintRequested_)
    {
        repaintRequested_ = true;
        if (host_)
            host_->Invalidate();
    }
}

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
            like && resolver_.SameStyle(*like, *node) ? like->SharedStyle() : resolver_.Compute(node, parent);
        const ComputedStyle* old = node->Style();
        if (!old || (old != style.get() && !SameLayout(*old, *style)))
            layoutDirty_ = true;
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
    styleDirty_ = false;
    bool force = false;
    if (sheetsChanged_)
    {
        resolver_.SetSheets(sheets_, mediaVars_);
        sheetsChanged_ = false;
        force = true;
    }
    if (force || root_->styleDirty || root_->descendantStyleDirty)
        Restyle(root_, nullptr, force, nullptr);
    RestyleStates();
}

void Document::StateChanged(Node* element)
{
    if (!element->stateStyleDirty && !element->styleDirty)
    {
        element->AddRef();
        element->stateStyleDirty = true;
        stateRestyles_.push_back(element);
    }
    StyleChanged();
}

void Document::RestyleStates()
{
    if (stateRestyles_.empty())
        return;
    // Ancestors first: an element's style is computed from its parent's.
    std::vector<std::pair<size_t, Node*>> byDepth;
    for (Node* n : stateRestyles_)
    {
        size_t depth = 0;
        for (const Node* p = n->Parent(); p; p = p->Parent())
            ++depth;
        byDepth.emplace_back(depth, n);
    }
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const std::pair<size_t, Node*>& a, const std::pair<size_t, Node*>& b) { return a.first < b.first; });
    for (const auto& entry : byDepth)
    {
        Node* n = entry.second;
        Node* parent = n == root_ ? nullptr : n->Parent();
        if (!n->stateStyleDirty || OwnerDocument(n) != this || (n != root_ && (!parent || !parent->Style())))
            continue;
        std::shared_ptr<const ComputedStyle> style = resolver_.Compute(n, parent ? parent->SharedStyle() : nullptr);
        const ComputedStyle* old = n->Style();
        const bool changed = old != style.get();
        if (changed && (!old || !SameLayout(*old, *style)))
            layoutDirty_ = true;
        NoteBehaviorChange(n, old, *style);
        n->SetStyle(std::move(style));
        n->stateStyleDirty = false;
        // The subtree inherits from the element's style and may match selectors on its state.
        if (changed || resolver_.StatesTestedOnAncestors())
            RestyleChildren(n, true);
    }
    ReleaseStateRestyles();
}

void Document::ReleaseStateRestyles()
{
    std::vector<Node*> nodes;
    nodes.swap(stateRestyles_);
    for (Node* n : nodes)
    {
        n->stateStyleDirty = false;
        n->Release();
    }
}

void Document::SetViewport(int width, int height)
{
    if (width != viewportWidth_ || height != viewportHeight_)
    {
        viewportWidth_ = width;
        viewportHeight_ = height;
        MarkDirty();
    }
}

void Document::RunLayout(int width, int height)
{
    UpdateStyles();
    LayoutContext ctx{platform_.get(), this};
    LayoutTree(ctx, root_, width, height);
    laidOutWidth_ = width;
    laidOutHeight_ = height;
    ++layoutCount_;
    layoutDirty_ = false;
}

void Document::EnsureLayout()
{
    int width = viewportWidth_;
    int height = viewportHeight_;
    if (width <= 0)
    {
        // No window size yet: keep the width last measured at, else the minimum content width.
        width = laidOutWidth_ > 0 ? laidOutWidth_ : MinContentWidth();
        height = 0;
    }
    repaintRequested_ = false;
    UpdateStyles();
    if (layoutDirty_ || width != laidOutWidth_ || height != laidOutHeight_)
        RunLayout(width, height);
}

int Document::MinContentWidth()
{
    UpdateStyles();
    LayoutContext ctx{platform_.get(), this};
    return html_engine::MinContentWidth(ctx, root_);
}

int Document::MinContentHeight(int width)
{
    UpdateStyles();
    if (layoutDirty_ || width != laidOutWidth_ || laidOutHeight_ != 0)
        RunLayout(width, 0);
    const Box& b = BoxOf(root_);
    const ComputedStyle* s = root_->Style();
    int margins = s ? s->margin[0].Resolve(width) + s->margin[2].Resolve(width) : 0;
    return b.border.h + margins;
}

static void ScrollOffset(const Node* node, int& dy)
{
    for (const Node* p = node->Parent(); p; p = p->Parent())
        if (const Box& b = BoxOf(p); b.scrolls)
            dy += b.scrollY;
}

Rect Document::ClientRect(const Node* node)
{
    EnsureLayout();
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
    if (b.clips && !b.paddingBox().contains(x, y))
        return b.border.contains(x, y) ? node : nullptr;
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
    for (size_t i = to; i-- > from;)
    {
        Node* c = children[i];
        if (c->IsText())
            continue;
        if (Node* hit = HitTestNode(c, x, cy))
            return hit;
    }
    const ComputedStyle* s = node->Style();
    if (b.border.contains(x, y) && s && s->visibility == Visibility::Visible)
        return node;
    return nullptr;
}

Node* Document::HitTest(int x, int y)
{
    EnsureLayout();
    Node* hit = HitTestNode(root_, x, y);
    return hit ? hit : root_;
}

void Document::SetScroll(Node* container, int y)
{
    EnsureLayout();
    if (!container || !BoxOf(container).scrolls)
        return;
    Box& b = MutableBoxOf(container);
    int viewport = b.paddingBox().h;
    int maxScroll = std::max(0, b.contentHeight - viewport);
    int clamped = std::max(0, std::min(y, maxScroll));
    if (clamped != b.scrollY)
    {
        b.scrollY = clamped;
        if (host_)
            host_->Invalidate();
    }
}

}  // namespace html_engine
