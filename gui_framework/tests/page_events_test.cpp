// Element events and engine notifications reach the handler operation of their group or code; other
// groups and codes answer FALSE or 0 untouched, and an exception out of a handler never reaches the engine.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gui_framework/html_event_handler.h"
#include "gui_framework/html_notification_handler.h"

namespace {

// Overrides every operation of both handler bases. Each logs its own name, element operations
// answer `answer`, and notification operations answer 7, so a passed-back result can be told apart
// from the default 0.
struct RecordingHandler final : HtmlEventHandler<RecordingHandler>, HtmlNotificationHandler<RecordingHandler>
{
    std::vector<std::string> calls;
    // The value bool operations return; the void ones, such as OnSize, ignore it.
    bool answer = true;
    // When set, every operation throws after logging, so the dispatch guards can be tested with
    // the call still recorded.
    bool throwing = false;

    bool Record(const char* name)
    {
        calls.push_back(name);
        if (throwing)
            throw std::runtime_error("handler failure");
        return answer;
    }
    void OnDetached(HELEMENT) override { Record("OnDetached"); }
    void OnAttached(HELEMENT) override { Record("OnAttached"); }
    bool OnMouse(HELEMENT, EngineMouseParams*) override { return Record("OnMouse"); }
    bool OnKey(HELEMENT, EngineKeyParams*) override { return Record("OnKey"); }
    bool OnFocus(HELEMENT, EngineFocusParams*) override { return Record("OnFocus"); }
    bool OnTimer(HELEMENT, EngineTimerParams*) override { return Record("OnTimer"); }
    void OnSize(HELEMENT) override { Record("OnSize"); }
    bool OnScroll(HELEMENT, EngineScrollParams*) override { return Record("OnScroll"); }
    bool OnDraw(HELEMENT, EngineDrawParams*) override { return Record("OnDraw"); }
    bool OnMethodCall(HELEMENT, EngineMethodParams*) override { return Record("OnMethodCall"); }
    bool OnScriptCall(HELEMENT, EngineScriptCallParams*) override { return Record("OnScriptCall"); }
    bool OnBehaviorEvent(HELEMENT, EngineBehaviorEventParams*) override { return Record("OnBehaviorEvent"); }
    bool OnDataArrived(HELEMENT, EngineDataArrivedParams*) override { return Record("OnDataArrived"); }
    bool OnGesture(HELEMENT, EngineGestureParams*) override { return Record("OnGesture"); }
    bool OnExchange(HELEMENT, EngineExchangeParams*) override { return Record("OnExchange"); }

    // 7 is only a marker that differs from the 0 the dispatcher answers for codes it does not
    // handle.
    LRESULT Note(const char* name)
    {
        calls.push_back(name);
        if (throwing)
            throw std::runtime_error("handler failure");
        return 7;
    }
    LRESULT OnCreateControl(EngineCreateControlRecord*) override { return Note("OnCreateControl"); }
    LRESULT OnControlCreated(EngineCreateControlRecord*) override { return Note("OnControlCreated"); }
    LRESULT OnDestroyControl(EngineDestroyControlRecord*) override { return Note("OnDestroyControl"); }
    LRESULT OnLoadData(EngineLoadDataRecord*) override { return Note("OnLoadData"); }
    LRESULT OnDataLoaded(EngineDataLoadedRecord*) override { return Note("OnDataLoaded"); }
    LRESULT OnDocumentComplete() override { return Note("OnDocumentComplete"); }
    LRESULT OnDocumentLoaded() override { return Note("OnDocumentLoaded"); }
    LRESULT OnNotificationB0F(NMHDR*) override { return Note("OnNotificationB0F"); }
    LRESULT OnNotificationB09(NMHDR*) override { return Note("OnNotificationB09"); }
};

// Room for any group's parameter record; the first 32-bit field is the command or method id.
struct Parameters
{
    UINT first = 0;
    // 256 bytes, so any group's reads of its record stay inside the buffer.
    unsigned char rest[256] = {};
};

// Dispatches with a null element through the guarded entry point, with only the first field set.
BOOL Fire(RecordingHandler& handler, UINT group, UINT first = 0)
{
    Parameters parameters;
    parameters.first = first;
    return GuiFramework::GuardedElementEvent<RecordingHandler>(&handler, nullptr, group, &parameters);
}

struct GroupCase
{
    UINT group;
    UINT first;
    const char* call;  // nullptr: no operation
    // True when the result must equal the handler's bool; otherwise fixedAnswer is expected
    // whatever the handler answered.
    bool answerFollowsHandler;
    BOOL fixedAnswer;
};

// Group 0 is split by its first field: 0 detaches, 1 attaches and 2 calls nothing, all answering
// TRUE. Group 0x200 is split into script call (0xFF) and method call (0x10). 0x101, a union of two
// known bits, calls nothing, so groups are matched as whole values, not as bit masks.
const GroupCase kGroups[] = {
    {0x0, 0, "OnDetached", false, TRUE},
    {0x0, 1, "OnAttached", false, TRUE},
    {0x0, 2, nullptr, false, TRUE},
    {0x1, 0, "OnMouse", true, 0},
    {0x2, 0, "OnKey", true, 0},
    {0x4, 0, "OnFocus", true, 0},
    {0x8, 0, "OnScroll", true, 0},
    {0x10, 0, "OnTimer", true, 0},
    {0x20, 0, "OnSize", false, FALSE},
    {0x40, 0, "OnDraw", true, 0},
    {0x80, 0, "OnDataArrived", true, 0},
    {0x100, 0, "OnBehaviorEvent", true, 0},
    {0x200, 0xFF, "OnScriptCall", true, 0},
    {0x200, 0x10, "OnMethodCall", true, 0},
    {0x1000, 0, "OnExchange", true, 0},
    {0x2000, 0, "OnGesture", true, 0},
    {0x400, 0, nullptr, false, FALSE},
    {0x101, 0, nullptr, false, FALSE},
    {0xFFFF, 0, nullptr, false, FALSE},
};

TEST(ElementEventDispatch, EachGroupReachesItsOperationWithItsAnswer)
{
    for (const GroupCase& c : kGroups)
    {
        SCOPED_TRACE("group " + std::to_string(c.group) + " first " + std::to_string(c.first));
        // Each case runs with both answers, which shows whether the result follows the handler or
        // is fixed.
        for (bool answer : {true, false})
        {
            // A fresh handler per run, so calls holds only this event.
            RecordingHandler handler;
            handler.answer = answer;
            BOOL result = Fire(handler, c.group, c.first);
            if (c.call)
                EXPECT_EQ(std::vector<std::string>{c.call}, handler.calls);
            else
                EXPECT_TRUE(handler.calls.empty());
            // For example, group 0x1 with answer false expects FALSE from OnMouse, and group 0x20
            // expects FALSE even when the handler answered true.
            EXPECT_EQ(c.answerFollowsHandler ? (answer ? TRUE : FALSE) : c.fixedAnswer, result);
        }
    }
}

TEST(ElementEventDispatch, AThrowingHandlerAnswersFalseAndTheNextEventStillWorks)
{
    RecordingHandler handler;
    handler.throwing = true;
    // The exception is caught inside the guard and turned into FALSE.
    EXPECT_EQ(FALSE, Fire(handler, 0x100, 0));
    EXPECT_EQ(FALSE, Fire(handler, 0x0, 1));  // even group 0, which otherwise answers TRUE
    handler.throwing = false;
    // The earlier throws leave the handler usable.
    EXPECT_EQ(TRUE, Fire(handler, 0x100, 0));
}

TEST(ElementEventDispatch, NoHandlerAnswersFalse)
{
    Parameters parameters;
    EXPECT_EQ(FALSE, GuiFramework::GuardedElementEvent<RecordingHandler>(nullptr, nullptr, 0x100, &parameters));
}

struct CodeCase
{
    UINT code;
    const char* call;
};

// Codes with nullptr, including the neighbours 0xAFF and 0xB10 just outside the range, must reach
// no operation and answer 0.
const CodeCase kCodes[] = {
    {0xB00, "OnCreateControl"},
    {0xB01, "OnLoadData"},
    {0xB02, "OnControlCreated"},
    {0xB03, "OnDataLoaded"},
    {0xB04, "OnDocumentComplete"},
    {0xB05, nullptr},
    {0xB06, "OnDestroyControl"},
    {0xB08, nullptr},
    {0xB09, "OnNotificationB09"},
    {0xB0A, "OnDocumentLoaded"},
    {0xB0B, nullptr},
    {0xB0C, nullptr},
    {0xB0D, nullptr},
    {0xB0E, nullptr},
    {0xB0F, "OnNotificationB0F"},
    {0xB10, nullptr},
    {0xAFF, nullptr},
    {0x0, nullptr},
};

// Room for the largest notification record.
struct Record
{
    NMHDR header = {};
    // 128 bytes of room, so a specific record's fields read past the header stay in the buffer.
    unsigned char rest[128] = {};
};

TEST(NotificationDispatch, EachCodeReachesItsOperationAndOthersAnswerZero)
{
    for (const CodeCase& c : kCodes)
    {
        SCOPED_TRACE("code " + std::to_string(c.code));
        RecordingHandler handler;
        Record record;
        record.header.code = c.code;
        LRESULT result =
            GuiFramework::GuardedNotification<RecordingHandler>(&handler, reinterpret_cast<LPARAM>(&record));
        if (c.call)
        {
            EXPECT_EQ(std::vector<std::string>{c.call}, handler.calls);
            // 7 shows the operation's own return value is passed back to the engine.
            EXPECT_EQ(7, result);
        }
        else
        {
            EXPECT_TRUE(handler.calls.empty());
            EXPECT_EQ(0, result);
        }
    }
}

TEST(NotificationDispatch, AThrowingOperationAnswersZero)
{
    RecordingHandler handler;
    handler.throwing = true;
    Record record;
    record.header.code = 0xB01;
    EXPECT_EQ(0, GuiFramework::GuardedNotification<RecordingHandler>(&handler, reinterpret_cast<LPARAM>(&record)));
    // The operation was reached before it threw, so the 0 comes from the guard, not from a skipped
    // call.
    EXPECT_EQ(std::vector<std::string>{"OnLoadData"}, handler.calls);
}

// Overrides nothing, so the defaults and the behaviour registry are what get tested.
struct PlainHandler final : HtmlEventHandler<PlainHandler>, HtmlNotificationHandler<PlainHandler>
{
};

// No behaviour is named "tabs", so the procedure, tag and event mask keep the values they were
// given and the answer is 0.
TEST(NotificationDispatch, AttachBehaviorWithAnEmptyRegistryLeavesTheRecordAlone)
{
    PlainHandler handler;
    EngineAttachBehaviorRecord record = {};
    record.header.code = ENGINE_ATTACH_BEHAVIOR;
    record.behaviorName = "tabs";
    record.elementEvents = 0x1234;
    EXPECT_EQ(0, GuiFramework::GuardedNotification<PlainHandler>(&handler, reinterpret_cast<LPARAM>(&record)));
    EXPECT_EQ(nullptr, record.elementProc);
    EXPECT_EQ(nullptr, record.elementTag);
    EXPECT_EQ(0x1234u, record.elementEvents);
}

// Subscribes to group 0x100 only. Its event operation counts and then throws, to test the guard on
// the behaviour's own procedure.
struct ClickCounter final : HtmlBehavior<PlainHandler>
{
    ClickCounter() : HtmlBehavior<PlainHandler>("click-counter", 0x100) {}
    int clicks = 0;
    bool OnBehaviorEvent(HELEMENT, EngineBehaviorEventParams*) override
    {
        ++clicks;
        throw std::runtime_error("behaviour failure");
    }
};

TEST(NotificationDispatch, ARegisteredBehaviorIsFoundByItsExactName)
{
    PlainHandler handler;
    ClickCounter behavior;
    EngineAttachBehaviorRecord record = {};
    record.header.code = ENGINE_ATTACH_BEHAVIOR;
    record.behaviorName = "Click-Counter";  // names compare with case
    GuiFramework::GuardedNotification<PlainHandler>(&handler, reinterpret_cast<LPARAM>(&record));
    // The wrong case finds nothing, so the record stays unfilled.
    EXPECT_EQ(nullptr, record.elementProc);

    record.behaviorName = "click-counter";
    EXPECT_EQ(0, GuiFramework::GuardedNotification<PlainHandler>(&handler, reinterpret_cast<LPARAM>(&record)));
    ASSERT_NE(nullptr, record.elementProc);
    // The event mask is overwritten with the behaviour's own 0x100.
    EXPECT_EQ(0x100u, record.elementEvents);
    // The behaviour's procedure dispatches like the view's, and its exceptions stay inside too.
    Parameters parameters;
    // Group 0x100 reaches OnBehaviorEvent, as the count of one shows, and its throw comes back as
    // FALSE.
    EXPECT_EQ(FALSE, record.elementProc(record.elementTag, nullptr, 0x100, &parameters));
    EXPECT_EQ(1, behavior.clicks);
}

}  // namespace
