// One loaded page: its element tree, style sheets, media variables, resources (images, fonts) and the
// dirty flags that make style and layout run once before the next measure, hit test or paint.
//
// The window half reaches a window's Document through FindWindowState(hwnd)->document
// (html_engine/src/api/window_state.h). It calls SetViewport() on WM_SIZE, EnsureLayout() before painting
// or hit testing (it does nothing when nothing changed), Paint() to draw, HitTest() for the element under
// a client point, SetScroll() to scroll a scroll container, and ClientRect() for an element's border box
// in client coordinates. Changing element state (hover/active/focus) goes through SetStateAndRestyle
// (dom/node.h), as EngineSetElementState does.
#pragma once

#include "html_engine/src/css/cascade.h"
#include "html_engine/src/dom/node.h"
#include "html_engine/src/dom/tree_observer.h"
#include "html_engine/src/layout/page_resources.h"
#include "html_engine/src/platform/platform.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace html_engine {

// What a resource request asks for. The values are those of the public interface's resource types.
enum ResourceType : unsigned
{
    kResourceImage = 1,
    kResourceStyle = 2,
    kResourceFont = 5,
};

// What a document asks of the window that shows it.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;
    // Asks for a resource; the answer may arrive through Document::ProvideData before this returns.
    virtual void RequestResource(const std::wstring& uri, ResourceType type, Node* principal) = 0;
    // The page changed and must be repainted.
    virtual void Invalidate() {}
};

// The document is told of the changes of its tree (TreeObserver) and works out what they cost: a
// restyle, a layout, a repaint. Layout and painting read its images (PageResources).
class Document : public TreeObserver, public PageResources
{
public:
    explicit Document(std::shared_ptr<Platform> platform);  // not null
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void SetHost(DocumentHost* host) { m_host = host; }

    // Parses the page and requests every linked style sheet, font and image (synchronously).
    void Load(const uint8_t* html, size_t size, const std::wstring& baseUrl);

    Node* Root() const { return m_root.Get(); }
    const std::wstring& BaseUrl() const override { return m_baseUrl; }

    // The answer to a resource request. Null or size 0: missing. `type` receives the request's type when
    // the answer was taken.
    bool ProvideData(const std::wstring& uri, const uint8_t* data, size_t size, ResourceType* type = nullptr);

    // Media variables for @media conditions (set or replace each given one).
    void SetMediaVars(const std::map<std::wstring, std::wstring>& vars);

    // The tree or the geometry changed: layout is redone before the next measure or paint.
    void MarkDirty();
    // Only a repaint is needed.
    void RequestRepaint();

    // Told by the tree. Styles are recomputed before the next layout or paint; layout follows only when a
    // box-shaping property changed. An element whose state bits alone changed (SetStateAndRestyle) is
    // restyled found without a walk over the tree.
    void StyleChanged() override;
    void StateChanged(Node* element) override;
    void LayoutChanged() override;

    // Called after new nodes entered the tree (fragments, inserted elements): requests their images.
    void OnNodesInserted(Node* subtreeRoot);

    // Style and layout.
    void UpdateStyles();
    void SetViewport(int width, int height);
    void EnsureLayout();  // at the viewport size (the minimum content width when none)
    int MinContentWidth();
    int MinContentHeight(int width);
    int LayoutCount() const { return m_layoutCount; }

    // Geometry in window client coordinates (scroll offsets applied).
    Node* HitTest(int x, int y);
    Rect ClientRect(const Node* node);
    void SetScroll(Node* container, int y);  // clamped to the container's scroll range

    const Image* FindImage(const std::wstring& url) const override;

    // Lays the page out if needed, then paints the part of the window in area (client coordinates).
    void Paint(Painter& painter, const Rect& area);

    // What the window half gives elements of its own is brought up to date from these records.
    // Windowed elements (IsWindowedElement) that entered the page since the last take.
    std::vector<NodeRef> TakeEnteredWindowed();
    // Elements whose `behavior` changed since the last take, with the one they had before the first of
    // those changes. styledBefore is false for an element styled for the first time or that entered the
    // page again with a behaviour.
    struct BehaviorChange
    {
        NodeRef node;
        std::string from;
        bool styledBefore;
    };
    std::vector<BehaviorChange> TakeBehaviorChanges();

private:
    void LoadSheet(const std::wstring& url, std::vector<std::shared_ptr<StyleSheet>>& into, int depth);
    void AddSheet(std::shared_ptr<StyleSheet> sheet, std::vector<std::shared_ptr<StyleSheet>>& into, int depth);
    void RequestImage(const std::wstring& url, Node* principal);
    bool Request(const std::wstring& uri, ResourceType type, Node* principal, std::vector<uint8_t>& data);
    // `like`: an element before it among its siblings, whose style it takes when the resolver finds the
    // two alike.
    void Restyle(Node* node, const std::shared_ptr<const ComputedStyle>& parent, bool force, const Node* like);
    void RestyleChildren(Node* node, bool force);
    void RestyleStates();
    void ClearStateRestyles();
    void NoteBehaviorChange(Node* node, const ComputedStyle* old, const ComputedStyle& now);
    void RecordBehaviorChange(Node* node, const std::string& from, bool styledBefore);
    void ClearElementRecords();
    void RunLayout(int width, int height);

    std::shared_ptr<Platform> m_platform;
    DocumentHost* m_host = nullptr;
    NodeRef m_root;
    std::wstring m_baseUrl;
    std::vector<std::shared_ptr<StyleSheet>> m_sheets;
    std::map<std::wstring, std::wstring> m_mediaVars;
    StyleResolver m_resolver;
    bool m_sheetsChanged = true;
    std::vector<NodeRef> m_stateRestyles;                     // elements whose state changed, until restyled
    std::map<std::wstring, std::shared_ptr<Image>> m_images;  // null: requested, missing
    std::vector<std::wstring> m_loadedFonts;

    // The request being answered.
    const std::wstring* m_pendingUri = nullptr;
    std::vector<uint8_t>* m_pendingData = nullptr;
    bool m_pendingAnswered = false;
    ResourceType m_pendingType{};

    std::vector<NodeRef> m_enteredWindowed;
    std::vector<BehaviorChange> m_behaviorChanges;
    std::unordered_set<const Node*> m_behaviorChanged;

    bool m_layoutDirty = true;
    bool m_styleDirty = true;
    bool m_repaintRequested = false;
    int m_viewportWidth = 0, m_viewportHeight = 0;
    int m_laidOutWidth = -1, m_laidOutHeight = -1;
    int m_layoutCount = 0;
};

// The document of the tree a node is in; null when the node is in none (made, or taken out of its page).
Document* OwnerDocument(const Node* node);

}  // namespace html_engine
