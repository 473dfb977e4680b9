// What the window half gives elements through the host: the windows of windowed elements (asked for,
// placed, kept on their box through relayout, scrolling and moves, hidden and cut by clips, reported
// destroyed) and host behaviours (attached, given the element's events first, changed); the document's
// reports around them.
#include "common/win_handles.h"
#include "html_engine/tests/win32/hosted_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace html_engine_gui_test;

namespace {

const char kPage[] =
    "<html><head><style>"
    "body { margin: 0; padding: 0; width: 400px; height: 300px; }"
    "#holder { position: absolute; left: 50px; top: 60px; width: 120px; height: 90px; }"
    "widget { display: block; width: 120px; height: 90px; background-color: #ff0000; }"
    "#list { position: absolute; left: 200px; top: 20px; width: 150px; height: 100px; overflow: auto; }"
    "#list widget { width: 100px; height: 60px; }"
    ".spacer { height: 80px; }"
    "#corner { position: absolute; left: 10px; top: 200px; width: 40px; height: 30px; }"
    "#corner widget { width: 40px; height: 30px; }"
    "</style></head><body>"
    "<div id=\"holder\"><widget id=\"w1\"></widget></div>"
    "<div id=\"list\"><div class=\"spacer\"></div><widget id=\"w2\"></widget>"
    "<div class=\"spacer\"></div><div class=\"spacer\"></div></div>"
    "<div id=\"corner\"><widget id=\"w3\"></widget></div>"
    "</body></html>";

std::string IdOf(HELEMENT element)
{
    const wchar_t* id = nullptr;
    if (!element || EngineGetAttribute(element, "id", &id) != ENGINE_OK || !id)
        return {};
    return std::string(id, id + wcslen(id));
}

std::string Narrow(const char* text)
{
    return text ? std::string(text) : std::string();
}

RECT InClient(HWND window, HWND page)
{
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Shown(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The window region's box, when a region is set.
bool RegionBox(HWND window, RECT* box)
{
    const Common::GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    const int kind = GetWindowRgn(window, region.Get());
    GetRgnBox(region.Get(), box);
    return kind == SIMPLEREGION || kind == COMPLEXREGION;
}

// The class of the host's windows: black all over.
const wchar_t* ControlClass()
{
    static const wchar_t name[] = L"WindowedElementsTestControl";
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), name, &info))
    {
        info.lpfnWndProc = &DefWindowProcW;
        info.hInstance = GetModuleHandleW(nullptr);
        info.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        info.lpszClassName = name;
        RegisterClassExW(&info);
    }
    return name;
}

// The host's side: windows made on request (children of the page; a pop-up for the ids listed), every
// notification recorded.
struct Host
{
    struct Notice
    {
        UINT code;
        std::string id;
        HWND control;
        RECT placed;  // 0xB02: where the window was at that moment, in the page's client coordinates
        std::string names[2];
    };

    std::vector<Notice> notices;
    std::map<std::string, HWND> windows;
    std::vector<std::string> none;    // ids answered with no window
    std::vector<std::string> popups;  // ids answered with an owned pop-up window
    std::function<void(EngineAttachBehaviorRecord*)> attach;

    ~Host()
    {
        for (auto& made : windows)
            if (IsWindow(made.second))
                DestroyWindow(made.second);
    }

    HostedPage::NotifyHook Hook()
    {
        return [this](NMHDR* record) -> LRESULT { return On(record); };
    }

    LRESULT On(NMHDR* header)
    {
        Notice notice{header->code, {}, nullptr, {}, {}};
        switch (header->code)
        {
        case ENGINE_CREATE_CONTROL: {
            auto* record = reinterpret_cast<EngineCreateControlRecord*>(header);
            notice.id = IdOf(record->element);
            if (std::find(none.begin(), none.end(), notice.id) == none.end())
            {
                const bool popup = std::find(popups.begin(), popups.end(), notice.id) != popups.end();
                HWND made =
                    CreateWindowExW(popup ? WS_EX_TOOLWINDOW : 0, ControlClass(), L"", popup ? WS_POPUP : WS_CHILD, 0,
                                    0, 5, 5, record->parent, nullptr, GetModuleHandleW(nullptr), nullptr);
                windows[notice.id] = made;
                record->control = made;
            }
            notice.control = record->control;
            break;
        }
        case ENGINE_CONTROL_CREATED: {
            auto* record = reinterpret_cast<EngineCreateControlRecord*>(header);
            notice.id = IdOf(record->element);
            notice.control = record->control;
            notice.placed = InClient(record->control, record->parent);
            break;
        }
        case ENGINE_DESTROY_CONTROL: {
            auto* record = reinterpret_cast<EngineDestroyControlRecord*>(header);
            notice.id = IdOf(record->element);
            notice.control = record->control;
            notice.placed.left = Shown(record->control) ? 1 : 0;
            break;
        }
        case ENGINE_ATTACH_BEHAVIOR: {
            auto* record = reinterpret_cast<EngineAttachBehaviorRecord*>(header);
            notice.id = IdOf(record->element);
            notice.names[0] = Narrow(record->behaviorName);
            if (attach)
                attach(record);
            break;
        }
        case ENGINE_BEHAVIOR_CHANGED: {
            auto* record = reinterpret_cast<EngineBehaviorChangedRecord*>(header);
            notice.id = IdOf(record->element);
            notice.names[0] = Narrow(record->oldName);
            notice.names[1] = Narrow(record->newName);
            break;
        }
        default:
            break;
        }
        notices.push_back(notice);
        return 0;
    }

    std::vector<Notice> Of(UINT code) const
    {
        std::vector<Notice> found;
        for (const Notice& n : notices)
            if (n.code == code)
                found.push_back(n);
        return found;
    }

    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const Notice& n : notices)
            codes.push_back(n.code);
        return codes;
    }
};

void ExpectPlacedOn(HostedPage& page, HWND control, const char* selector)
{
    const RECT box = page.Rect(selector);
    const RECT at = InClient(control, page.Hwnd());
    EXPECT_EQ(box.left, at.left) << selector;
    EXPECT_EQ(box.top, at.top) << selector;
    EXPECT_EQ(box.right, at.right) << selector;
    EXPECT_EQ(box.bottom, at.bottom) << selector;
    EXPECT_TRUE(Shown(control)) << selector;
}

void SetStyle(HostedPage& page, const char* selector, const char* name, const wchar_t* value)
{
    ASSERT_EQ(ENGINE_OK, EngineSetStyle(page.Find(selector), name, value));
    HostedPage::Pump();
}

TEST(WindowedElements, EachIsAskedOnceAndItsWindowPlacedBeforeTheReport)
{
    Host host;
    HostedPage page(kPage, 400, 300, host.Hook());
    ASSERT_EQ(3u, host.windows.size());

    // In document order: the question, then the report once the window sits on the element's box; the
    // page's loaded report comes last, once.
    const std::vector<UINT> expected = {ENGINE_DOCUMENT_COMPLETE, ENGINE_CREATE_CONTROL,  ENGINE_CONTROL_CREATED,
                                        ENGINE_CREATE_CONTROL,    ENGINE_CONTROL_CREATED, ENGINE_CREATE_CONTROL,
                                        ENGINE_CONTROL_CREATED,   ENGINE_DOCUMENT_LOADED};
    EXPECT_EQ(expected, host.Codes());
    const auto placed = host.Of(ENGINE_CONTROL_CREATED);
    ASSERT_EQ(3u, placed.size());
    EXPECT_EQ("w1", placed[0].id);
    EXPECT_EQ(host.windows["w1"], placed[0].control);
    EXPECT_EQ(50, placed[0].placed.left);
    EXPECT_EQ(60, placed[0].placed.top);
    EXPECT_EQ(170, placed[0].placed.right);
    EXPECT_EQ(150, placed[0].placed.bottom);
    ExpectPlacedOn(page, host.windows["w1"], "#w1");
    EXPECT_EQ(host.windows["w1"] ? page.Hwnd() : nullptr, GetParent(host.windows["w1"]));

    // Later layouts ask no more.
    SetStyle(page, "#holder", "left", L"60px");
    EngineUpdateWindow(page.Hwnd());
    HostedPage::Pump();
    EXPECT_EQ(3u, host.Of(ENGINE_CREATE_CONTROL).size());
    EXPECT_EQ(1u, host.Of(ENGINE_DOCUMENT_LOADED).size());
    EXPECT_TRUE(host.Of(0xB09).empty());
    EXPECT_TRUE(host.Of(0xB0F).empty());
}

TEST(WindowedElements, TheWindowFollowsRelayoutScrollingAndMovesOfThePage)
{
    Host host;
    host.popups = {"w3"};
    HostedPage page(kPage, 400, 300, host.Hook());
    HWND w1 = host.windows["w1"], w2 = host.windows["w2"], w3 = host.windows["w3"];

    // Relayout: the holder moves, the window with it.
    SetStyle(page, "#holder", "top", L"100px");
    ExpectPlacedOn(page, w1, "#w1");
    EXPECT_EQ(100, InClient(w1, page.Hwnd()).top);

    // Scrolling: the list's padding box (20 to 120) shows the window's top 20 pixels first, all of it
    // one notch down, its bottom part one notch further, and none of it at the end.
    RECT region{};
    ASSERT_TRUE(RegionBox(w2, &region));
    EXPECT_EQ(0, region.top);
    EXPECT_EQ(20, region.bottom);
    EXPECT_EQ(100, region.right);
    const POINT inList = {260, 40};
    page.Wheel(inList, -1);
    ExpectPlacedOn(page, w2, "#w2");
    EXPECT_EQ(40, InClient(w2, page.Hwnd()).top);
    EXPECT_FALSE(RegionBox(w2, &region));
    page.Wheel(inList, -1);
    ExpectPlacedOn(page, w2, "#w2");
    ASSERT_TRUE(RegionBox(w2, &region));
    EXPECT_EQ(40, region.top);  // the window starts 40 pixels above the list's top
    EXPECT_EQ(60, region.bottom);
    page.Wheel(inList, -2);
    EXPECT_FALSE(Shown(w2));
    page.Wheel(inList, 4);
    ExpectPlacedOn(page, w2, "#w2");

    // Moving the page window: a pop-up window follows the element on the screen too.
    SetWindowPos(page.Hwnd(), nullptr, 130, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HostedPage::Pump();
    ASSERT_EQ(GetDesktopWindow(), GetAncestor(w3, GA_PARENT));  // not a child window
    ExpectPlacedOn(page, w3, "#w3");
    ExpectPlacedOn(page, w1, "#w1");
}

TEST(WindowedElements, HiddenWhileNotRenderedAndShownAgain)
{
    Host host;
    HostedPage page(kPage, 400, 300, host.Hook());
    HWND w1 = host.windows["w1"];
    ASSERT_TRUE(Shown(w1));
    struct Case
    {
        const char* selector;
        const char* property;
        const wchar_t* hidden;
    };
    const Case cases[] = {{"#w1", "visibility", L"collapse"},
                          {"#w1", "visibility", L"hidden"},
                          {"#holder", "display", L"none"},
                          {"#holder", "visibility", L"collapse"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.selector) + " " + c.property);
        SetStyle(page, c.selector, c.property, c.hidden);
        EXPECT_FALSE(Shown(w1));
        SetStyle(page, c.selector, c.property, nullptr);
        ExpectPlacedOn(page, w1, "#w1");
    }
    // A page window too small for the element: the window hides with the element outside the client area.
    SetWindowPos(page.Hwnd(), nullptr, 0, 0, 40, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HostedPage::Pump();
    EXPECT_FALSE(Shown(w1));
    EXPECT_EQ(3u, host.Of(ENGINE_CREATE_CONTROL).size());
    EXPECT_TRUE(host.Of(ENGINE_DESTROY_CONTROL).empty());
}

TEST(WindowedElements, DestroyReportedWhenTheElementLeavesThePageIsReplacedOrTheWindowGoes)
{
    Host host;
    std::vector<Host::Notice> atDestroy;
    {
        HostedPage page(kPage, 400, 300, host.Hook());
        HWND w1 = host.windows["w1"];

        // Taken out of the page: hidden, reported, asked for again when it comes back.
        HELEMENT widget = page.Find("#w1");
        HELEMENT holder = page.Find("#holder");
        ASSERT_EQ(ENGINE_OK, EngineDetachElement(widget));
        HostedPage::Pump();
        auto destroyed = host.Of(ENGINE_DESTROY_CONTROL);
        ASSERT_EQ(1u, destroyed.size());
        EXPECT_EQ("w1", destroyed[0].id);
        EXPECT_EQ(w1, destroyed[0].control);
        EXPECT_EQ(0, destroyed[0].placed.left);  // hidden before the report
        ASSERT_EQ(ENGINE_OK, EngineInsertElement(widget, holder, 0x7FFFFFFF));
        HostedPage::Pump();
        EXPECT_EQ(4u, host.Of(ENGINE_CREATE_CONTROL).size());
        ExpectPlacedOn(page, host.windows["w1"], "#w1");

        // A new page: every window of the old one is reported, the new page's widget is asked for.
        const std::string next =
            "<html><body><widget id=\"n1\" style=\"display:block;width:30px;height:20px\"></widget>"
            "</body></html>";
        host.notices.clear();
        ASSERT_TRUE(EngineLoadHtml(page.Hwnd(), reinterpret_cast<const BYTE*>(next.data()), UINT(next.size()), L"/"));
        HostedPage::Pump();
        std::vector<std::string> ids;
        for (const auto& n : host.Of(ENGINE_DESTROY_CONTROL))
            ids.push_back(n.id);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ((std::vector<std::string>{"w1", "w2", "w3"}), ids);
        ASSERT_EQ(1u, host.Of(ENGINE_CREATE_CONTROL).size());
        EXPECT_EQ("n1", host.Of(ENGINE_CREATE_CONTROL)[0].id);
        EXPECT_EQ(1u, host.Of(ENGINE_DOCUMENT_LOADED).size());
        // Windows of the old page are reported before the new page's are asked for.
        const auto codes = host.Codes();
        EXPECT_LT(std::find(codes.begin(), codes.end(), ENGINE_DESTROY_CONTROL) - codes.begin(),
                  std::find(codes.begin(), codes.end(), ENGINE_CREATE_CONTROL) - codes.begin());
        host.notices.clear();
    }
    // The window went: its last windowed element's window was reported while it went.
    const auto destroyed = host.Of(ENGINE_DESTROY_CONTROL);
    ASSERT_EQ(1u, destroyed.size());
    EXPECT_EQ("n1", destroyed[0].id);
}

TEST(WindowedElements, AnElementAnsweredWithNoWindowStaysAnOrdinaryBox)
{
    Host host;
    host.none = {"w1"};
    HostedPage page(kPage, 400, 300, host.Hook());
    EXPECT_EQ(0u, host.windows.count("w1"));
    for (const auto& placed : host.Of(ENGINE_CONTROL_CREATED))
        EXPECT_NE("w1", placed.id);
    const RECT box = page.Rect("#w1");
    EXPECT_EQ(50, box.left);
    EXPECT_EQ(170, box.right);
    // Its own background shows; where a window stands, the window does.
    const auto pixels = page.Capture();
    EXPECT_EQ(0xFF0000u, page.Pixel(pixels, 100, 100));
    EXPECT_EQ(0x000000u, page.Pixel(pixels, 20, 215));
    EngineDetachElement(page.Find("#w1"));
    HostedPage::Pump();
    EXPECT_TRUE(host.Of(ENGINE_DESTROY_CONTROL).empty());
}

// ---------------------------------------------------------------------------------------------
// Host behaviours
// ---------------------------------------------------------------------------------------------

const char kBehaviourPage[] = "<html><head><style>"
                              "body { margin: 0; padding: 10px; }"
                              ".card { behavior: test-card; width: 200px; height: 80px; }"
                              ".plain { behavior: test-plain; }"
                              ".pressable { behavior: button; }"
                              "#go { width: 80px; height: 30px; }"
                              "</style></head><body>"
                              "<div id=\"card\" class=\"card\"><button id=\"go\">Go</button></div>"
                              "<div id=\"other\" class=\"pressable\">also a button</div>"
                              "</body></html>";

struct Behaviour
{
    struct Call
    {
        UINT group;
        UINT command;
        std::string element;
    };
    std::vector<Call> calls;
    BOOL answer = FALSE;

    static BOOL CALLBACK Proc(LPVOID tag, HELEMENT element, UINT group, LPVOID parameters)
    {
        auto* self = static_cast<Behaviour*>(tag);
        self->calls.push_back(Call{group, *static_cast<UINT*>(parameters), IdOf(element)});
        return group == ENGINE_HANDLE_BEHAVIOR_EVENT ? self->answer : FALSE;
    }

    size_t Count(UINT group, UINT command) const
    {
        size_t n = 0;
        for (const Call& c : calls)
            n += c.group == group && c.command == command;
        return n;
    }
};

TEST(HostBehaviours, AnAttachedHandlerGetsTheEventsOfItsElementFirst)
{
    Host host;
    Behaviour card;
    host.attach = [&card](EngineAttachBehaviorRecord* record) {
        if (Narrow(record->behaviorName) != "test-card")
            return;
        record->elementProc = &Behaviour::Proc;
        record->elementTag = &card;
        record->elementEvents = ENGINE_HANDLE_BEHAVIOR_EVENT;
    };
    HostedPage page(kBehaviourPage, 300, 200, host.Hook());

    // Only the name the engine does not implement is asked for; the handler hears it is attached.
    const auto asked = host.Of(ENGINE_ATTACH_BEHAVIOR);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("card", asked[0].id);
    EXPECT_EQ("test-card", asked[0].names[0]);
    ASSERT_FALSE(card.calls.empty());
    EXPECT_EQ(ENGINE_HANDLE_INITIALIZATION, card.calls[0].group);
    EXPECT_EQ(1u, card.calls[0].command);
    EXPECT_EQ("card", card.calls[0].element);

    // A click on the button inside: the card's handler gets it (behaviour events only, its mask), then
    // the window's handler, since the card's left it unhandled.
    page.Click(page.Centre("#go"));
    EXPECT_EQ(1u, card.Count(ENGINE_HANDLE_BEHAVIOR_EVENT, ENGINE_BUTTON_CLICK));
    EXPECT_EQ(0u, card.Count(ENGINE_HANDLE_MOUSE, ENGINE_MOUSE_DOWN));
    EXPECT_EQ(1u, page.Behaviour(ENGINE_BUTTON_CLICK).size());
    // Handled by the card, the click goes no further.
    card.answer = TRUE;
    page.Click(page.Centre("#go"));
    EXPECT_EQ(2u, card.Count(ENGINE_HANDLE_BEHAVIOR_EVENT, ENGINE_BUTTON_CLICK));
    EXPECT_EQ(1u, page.Behaviour(ENGINE_BUTTON_CLICK).size());
    // The engine's own behaviour still works without the host.
    page.Click(page.Centre("#other"));
    EXPECT_EQ(2u, page.Behaviour(ENGINE_BUTTON_CLICK).size());

    // Taken out of the page: detached.
    EngineDetachElement(page.Find("#card"));
    HostedPage::Pump();
    EXPECT_EQ(1u, card.Count(ENGINE_HANDLE_INITIALIZATION, 0));
}

TEST(HostBehaviours, AChangedBehaviourIsReportedAfterTheOldHandlerIsDetached)
{
    Host host;
    Behaviour card;
    host.attach = [&card](EngineAttachBehaviorRecord* record) {
        record->elementProc = &Behaviour::Proc;
        record->elementTag = &card;
        record->elementEvents = ENGINE_HANDLE_ALL;
    };
    HostedPage page(kBehaviourPage, 300, 200, host.Hook());
    ASSERT_EQ(1u, host.Of(ENGINE_ATTACH_BEHAVIOR).size());
    host.notices.clear();
    card.calls.clear();

    ASSERT_EQ(ENGINE_OK, EngineSetAttribute(page.Find("#card"), "class", L"plain"));
    HostedPage::Pump();
    const auto changed = host.Of(ENGINE_BEHAVIOR_CHANGED);
    ASSERT_EQ(1u, changed.size());
    EXPECT_EQ("card", changed[0].id);
    EXPECT_EQ("test-card", changed[0].names[0]);
    EXPECT_EQ("test-plain", changed[0].names[1]);
    EXPECT_EQ((std::vector<UINT>{ENGINE_BEHAVIOR_CHANGED, ENGINE_ATTACH_BEHAVIOR}), host.Codes());
    ASSERT_EQ(2u, card.calls.size());  // detached from the old, attached to the new
    EXPECT_EQ(0u, card.calls[0].command);
    EXPECT_EQ(1u, card.calls[1].command);

    // To a behaviour the engine implements: reported, nothing asked.
    host.notices.clear();
    ASSERT_EQ(ENGINE_OK, EngineSetAttribute(page.Find("#card"), "class", L"pressable"));
    HostedPage::Pump();
    ASSERT_EQ(1u, host.Of(ENGINE_BEHAVIOR_CHANGED).size());
    EXPECT_EQ("button", host.Of(ENGINE_BEHAVIOR_CHANGED)[0].names[1]);
    EXPECT_TRUE(host.Of(ENGINE_ATTACH_BEHAVIOR).empty());
    EXPECT_EQ(2u, card.Count(ENGINE_HANDLE_INITIALIZATION, 0));
}

}  // namespace
