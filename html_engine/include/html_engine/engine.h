// The HTML/CSS engine's public interface: windows that show a page, the page's elements, values,
// notifications and element events. Everything the GUI framework knows of the engine is in this file;
// the engine's inside (parser, style, layout, painting) stays behind it.
#pragma once

#include <cstdint>
#include <windows.h>

// ---------------------------------------------------------------------------------------------
// Handles and values
// ---------------------------------------------------------------------------------------------

// Opaque, reference-counted handle of one element of a page.
typedef struct EngineElementTag* HELEMENT;

// The engine's 16-byte value record.
struct EngineValue
{
    uint32_t type;  // EngineValueType
    uint32_t units;
    uint64_t data;  // an integer in its low 32 bits; strings and maps point to engine-owned storage
};
static_assert(sizeof(EngineValue) == 16, "EngineValue is a 16-byte record");

enum EngineValueType : uint32_t
{
    ENGINE_VALUE_UNDEFINED = 0,
    ENGINE_VALUE_NULL = 1,
    ENGINE_VALUE_BOOL = 2,
    ENGINE_VALUE_INT = 3,
    ENGINE_VALUE_STRING = 5,
    ENGINE_VALUE_MAP = 10,
};

// Value operations. Each answers 0 on success.
UINT EngineValueInit(EngineValue* value);                              // all zero
UINT EngineValueClear(EngineValue* value);                             // frees what it holds, then all zero
UINT EngineValueCopy(EngineValue* target, const EngineValue* source);  // deep copy
UINT EngineValueStringDataSet(EngineValue* value, const wchar_t* text, UINT length, UINT units);
UINT EngineValueStringData(const EngineValue* value, const wchar_t** text, UINT* length);
UINT EngineValueIntDataSet(EngineValue* value, INT data, UINT type, UINT units);
UINT EngineValueIntData(const EngineValue* value, INT* data);
// Sets key -> value in a map value (a value that is not a map becomes an empty map first).
UINT EngineValueSetValueToKey(EngineValue* map, const EngineValue* key, const EngineValue* value);
// Number of entries of a map, and the n-th key and value (copies the caller clears).
UINT EngineValueElementsCount(const EngineValue* map, INT* count);
UINT EngineValueNthKeyValue(const EngineValue* map, INT n, EngineValue* key, EngineValue* value);

// Result codes of the element operations.
enum EngineResult : INT
{
    ENGINE_OK = 0,
    ENGINE_INVALID_HANDLE = 1,
    ENGINE_FAILURE = 2,
    ENGINE_INVALID_PARAMETER = 3,
};

// ---------------------------------------------------------------------------------------------
// Start and stop
// ---------------------------------------------------------------------------------------------

// One entry for a module instance: start = TRUE registers the engine's window classes and messages for
// the instance; FALSE stops it. Both are idempotent. Every element reference must be released before stop.
BOOL EngineStart(HINSTANCE instance, BOOL start);
inline BOOL EngineStop(HINSTANCE instance)
{
    return EngineStart(instance, FALSE);
}

// ---------------------------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------------------------

// The engine's own window procedure for a window that shows a page. *handled is set to TRUE when the
// engine consumed the message. Never marks handled: WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_CLOSE,
// WM_SIZE, WM_NCHITTEST, WM_NCCALCSIZE, WM_NCACTIVATE, WM_GETMINMAXINFO, WM_NCRBUTTONUP.
LRESULT EngineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);

// Notification callback: message is WM_NOTIFY (0x4E), record points to a record that begins with NMHDR.
typedef LRESULT(CALLBACK* EngineNotificationProc)(UINT message, WPARAM controlId, LPARAM record, LPVOID tag);
void EngineSetNotificationCallback(HWND window, EngineNotificationProc callback, LPVOID tag);

// Element event procedure: answers TRUE when it handled the event. parameters points to the group's
// parameter record, whose first 32-bit field is the command.
typedef BOOL(CALLBACK* EngineElementEventProc)(LPVOID tag, HELEMENT element, UINT group, LPVOID parameters);
BOOL EngineAttachEventHandler(HWND window, EngineElementEventProc procedure, LPVOID tag, UINT groups);

// Parses the bytes (UTF-8, optional byte-order mark) as the window's page. Synchronous: every linked style
// sheet, image and font is requested through the load-data notification before this returns.
BOOL EngineLoadHtml(HWND window, const BYTE* html, UINT size, const wchar_t* baseUrl);

// Answer to a load-data notification: the engine copies the bytes. data null or size 0: missing.
BOOL EngineDataReady(HWND window, const wchar_t* uri, const BYTE* data, UINT size);

INT EngineMinContentWidth(HWND window);
INT EngineMinContentHeight(HWND window, UINT width);

// Lays out and paints the page at once.
BOOL EngineUpdateWindow(HWND window);

// Sets the page's media variables from a map value (string keys), for the style sheets' @media conditions.
BOOL EngineSetMediaVars(HWND window, const EngineValue* map);

// ---------------------------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------------------------

enum EngineElementState : UINT
{
    ENGINE_STATE_LINK = 0x1,
    ENGINE_STATE_HOVER = 0x2,
    ENGINE_STATE_ACTIVE = 0x4,
    ENGINE_STATE_FOCUS = 0x8,
    ENGINE_STATE_VISITED = 0x10,
    ENGINE_STATE_CURRENT = 0x20,
    ENGINE_STATE_CHECKED = 0x40,
    ENGINE_STATE_DISABLED = 0x80,
    ENGINE_STATE_READONLY = 0x100,
    ENGINE_STATE_EXPANDED = 0x200,
    ENGINE_STATE_COLLAPSED = 0x400,
};

// Positions of EngineSetElementHtml.
enum EngineHtmlPosition : UINT
{
    ENGINE_SIH_REPLACE_CONTENT = 0,
    ENGINE_SIH_INSERT_AT_START = 1,
    ENGINE_SIH_APPEND_AFTER_LAST = 2,
    ENGINE_SOH_REPLACE = 3,
    ENGINE_SOH_INSERT_BEFORE = 4,
    ENGINE_SOH_INSERT_AFTER = 5,
};

typedef BOOL(CALLBACK* EngineSelectCallback)(HELEMENT element, LPVOID tag);  // TRUE stops
typedef void(CALLBACK* EngineTextReceiver)(const wchar_t* text, UINT length, LPVOID tag);

INT EngineElementAddRef(HELEMENT element);  // 0 when a reference was taken
INT EngineElementRelease(HELEMENT element);

// Out handles below are handed over with one reference, which the caller releases.
INT EngineRootElement(HWND window, HELEMENT* root);  // none: *root = nullptr
INT EngineElementAtPoint(HWND window, INT clientX, INT clientY, HELEMENT* element);
INT EngineSelectElements(HELEMENT root, const char* selector, EngineSelectCallback callback, LPVOID tag);
INT EngineMatchSelector(HELEMENT element, const char* selector, UINT depth, HELEMENT* found);
INT EngineCreateElement(const char* tag, const wchar_t* text, HELEMENT* element);
INT EngineInsertElement(HELEMENT element, HELEMENT parent, UINT index);  // 0x7FFFFFFF appends
INT EngineDetachElement(HELEMENT element);
INT EngineGetParentElement(HELEMENT element, HELEMENT* parent);
INT EngineGetChildrenCount(HELEMENT element, UINT* count);
INT EngineGetNthChild(HELEMENT element, UINT n, HELEMENT* child);
INT EngineGetElementTag(HELEMENT element, const char** tag);  // valid while the element lives

INT EngineSetElementText(HELEMENT element, const wchar_t* text, UINT length);
INT EngineSetElementHtml(HELEMENT element, const BYTE* utf8, UINT size, UINT position);
INT EngineGetElementText(HELEMENT element, EngineTextReceiver receiver, LPVOID tag);
INT EngineGetElementHtml(HELEMENT element, BOOL outer, EngineTextReceiver receiver, LPVOID tag);

// *value is null when the attribute is absent; the text stays valid until the attribute changes.
INT EngineGetAttribute(HELEMENT element, const char* name, const wchar_t** value);
INT EngineSetAttribute(HELEMENT element, const char* name, const wchar_t* value);                 // null removes
INT EngineGetStyle(HELEMENT element, const char* name, EngineTextReceiver receiver, LPVOID tag);  // computed
INT EngineSetStyle(HELEMENT element, const char* name, const wchar_t* value);                     // null removes

INT EngineGetElementState(HELEMENT element, UINT* bits);
INT EngineSetElementState(HELEMENT element, UINT bitsToSet, UINT bitsToClear, BOOL update);
INT EngineUpdateElement(HELEMENT element, BOOL remeasure);
INT EngineGetElementLocation(HELEMENT element, RECT* border);  // window client coordinates

INT EngineGetValue(HELEMENT element, EngineValue* value);
INT EngineSetValue(HELEMENT element, const EngineValue* value);

// ---------------------------------------------------------------------------------------------
// Notifications (WM_NOTIFY records passed to the notification callback)
//
// Sent inside EngineLoadHtml: 0xB01 for each linked resource (0xB03 from inside EngineDataReady when
// it delivers bytes), then 0xB04. Sent by the window's first update after a load (a message the window
// posts itself, EngineUpdateWindow or a paint, whichever comes first) and by every later update:
// 0xB08 and 0xB07 for behaviours, 0xB06, 0xB00 and 0xB02 for windowed elements, and once per load,
// last, 0xB0A. 0xB06 also comes for every control while the window is being destroyed.
// ---------------------------------------------------------------------------------------------

enum EngineNotificationCode : UINT
{
    ENGINE_CREATE_CONTROL = 0xB00,
    ENGINE_LOAD_DATA = 0xB01,
    ENGINE_CONTROL_CREATED = 0xB02,
    ENGINE_DATA_LOADED = 0xB03,
    ENGINE_DOCUMENT_COMPLETE = 0xB04,
    ENGINE_DESTROY_CONTROL = 0xB06,
    ENGINE_ATTACH_BEHAVIOR = 0xB07,
    ENGINE_BEHAVIOR_CHANGED = 0xB08,
    ENGINE_DOCUMENT_LOADED = 0xB0A,
};

// 0xB00: a windowed element (a `widget`) needs its window: the answer goes into `control`; 0 leaves the
// element an ordinary empty box. 0xB02: the same record once the window sits on the element's box.
struct EngineCreateControlRecord  // 0xB00 and 0xB02
{
    NMHDR header;
    HELEMENT element;
    HWND parent;   // the window that shows the page
    HWND control;  // out: the child window (0 = none)
};

struct EngineLoadDataRecord  // 0xB01
{
    NMHDR header;
    const wchar_t* uri;   // absolute URI, zero-terminated
    const BYTE* outData;  // unused by this engine: answer with EngineDataReady
    UINT outDataSize;
    UINT dataType;  // EngineResourceType
    HELEMENT principal;
};

enum EngineResourceType : UINT
{
    ENGINE_RESOURCE_HTML = 0,
    ENGINE_RESOURCE_IMAGE = 1,
    ENGINE_RESOURCE_STYLE = 2,
    ENGINE_RESOURCE_FONT = 5,
};

// 0xB03: the bytes of a requested resource were handed over (EngineDataReady with data).
struct EngineDataLoadedRecord  // 0xB03
{
    NMHDR header;
    const wchar_t* uri;
    const BYTE* data;
    UINT dataSize;
    UINT dataType;
};

// 0xB06: the window of a windowed element is no longer used (the element left the page, the page was
// replaced, or the window that shows it is being destroyed); the engine has hidden it.
struct EngineDestroyControlRecord  // 0xB06
{
    NMHDR header;
    HELEMENT element;
    HWND control;
};

// 0xB07: an element's style names a behaviour the engine does not implement itself. An answered
// procedure gets the element's events (and those of its descendants) of the groups in the mask before
// the window's own handler, with the tag; group 0 tells it attached (1) and detached (0).
struct EngineAttachBehaviorRecord  // 0xB07
{
    NMHDR header;
    HELEMENT element;
    const char* behaviorName;
    EngineElementEventProc elementProc;  // out
    LPVOID elementTag;                   // out
    UINT elementEvents;                  // out: event-group mask
};

// 0xB08: the behaviour of an element already styled changed (its classes, attributes or styles now give
// another `behavior`); sent after the handler of the old one was detached, before 0xB07 for the new one.
struct EngineBehaviorChangedRecord  // 0xB08
{
    NMHDR header;
    HELEMENT element;
    const char* oldName;  // "" when it had none
    const char* newName;  // "" when it has none now
};

// ---------------------------------------------------------------------------------------------
// Element events
// ---------------------------------------------------------------------------------------------

enum EngineEventGroup : UINT
{
    ENGINE_HANDLE_INITIALIZATION = 0x0,
    ENGINE_HANDLE_MOUSE = 0x1,
    ENGINE_HANDLE_KEY = 0x2,
    ENGINE_HANDLE_FOCUS = 0x4,
    ENGINE_HANDLE_SCROLL = 0x8,
    ENGINE_HANDLE_TIMER = 0x10,
    ENGINE_HANDLE_SIZE = 0x20,
    ENGINE_HANDLE_DRAW = 0x40,
    ENGINE_HANDLE_DATA_ARRIVED = 0x80,
    ENGINE_HANDLE_BEHAVIOR_EVENT = 0x100,
    ENGINE_HANDLE_METHOD_CALL = 0x200,
    ENGINE_HANDLE_EXCHANGE = 0x1000,
    ENGINE_HANDLE_GESTURE = 0x2000,
    ENGINE_HANDLE_ALL = 0xFFFF,
};

// Group 0: command 0 = detached, 1 = attached.
struct EngineInitializationParams
{
    UINT cmd;
};

enum EngineMouseCommand : UINT
{
    ENGINE_MOUSE_ENTER = 0,
    ENGINE_MOUSE_LEAVE = 1,
    ENGINE_MOUSE_MOVE = 2,
    ENGINE_MOUSE_UP = 3,
    ENGINE_MOUSE_DOWN = 4,
    ENGINE_MOUSE_DCLICK = 5,
    ENGINE_MOUSE_WHEEL = 6,
    ENGINE_MOUSE_CLICK = 0xFF,
    ENGINE_SINKING = 0x8000,   // or-ed into cmd in the sinking phase
    ENGINE_HANDLED = 0x10000,  // or-ed into cmd when an earlier handler consumed it
};

enum EngineMouseButtons : UINT
{
    ENGINE_MAIN_MOUSE_BUTTON = 1,
    ENGINE_PROP_MOUSE_BUTTON = 2,
    ENGINE_MIDDLE_MOUSE_BUTTON = 4,
};

struct EngineMouseParams  // group 0x1
{
    UINT cmd;           // EngineMouseCommand
    HELEMENT target;    // the deepest element under the mouse
    POINT pos;          // relative to the element
    POINT posDocument;  // window client coordinates
    UINT buttonState;   // EngineMouseButtons
    UINT altState;      // 1 control, 2 shift, 4 alt
    UINT cursorType;
    BOOL isOnIcon;
    HELEMENT dragging;
    UINT draggingMode;
};

enum EngineKeyCommand : UINT
{
    ENGINE_KEY_DOWN = 0,
    ENGINE_KEY_UP = 1,
    ENGINE_KEY_CHAR = 2,
};

struct EngineKeyParams  // group 0x2
{
    UINT cmd;
    HELEMENT target;
    UINT keyCode;
    UINT altState;
};

struct EngineFocusParams  // group 0x4
{
    UINT cmd;  // 0 lost, 1 got
    HELEMENT target;
    BOOL byMouseClick;
    BOOL cancel;
};

struct EngineScrollParams  // group 0x8
{
    UINT cmd;
    HELEMENT target;
    INT pos;
    BOOL vertical;
};

struct EngineTimerParams  // group 0x10
{
    UINT cmd;
    UINT_PTR timerId;
};

struct EngineDrawParams  // group 0x40
{
    UINT cmd;
    HDC hdc;
    RECT area;
    UINT reserved;
};

struct EngineDataArrivedParams  // group 0x80
{
    UINT cmd;
    HELEMENT initiator;
    const BYTE* data;
    UINT dataSize;
    UINT dataType;
    UINT status;
    const wchar_t* uri;
};

enum EngineBehaviorCommand : UINT
{
    ENGINE_BUTTON_CLICK = 0,
    ENGINE_BUTTON_PRESS = 1,
    ENGINE_BUTTON_STATE_CHANGED = 2,
    ENGINE_EDIT_VALUE_CHANGING = 3,
    ENGINE_EDIT_VALUE_CHANGED = 4,
    ENGINE_SELECT_SELECTION_CHANGED = 5,
    ENGINE_SELECT_STATE_CHANGED = 6,
    ENGINE_POPUP_REQUEST = 7,
    ENGINE_POPUP_READY = 8,
    ENGINE_POPUP_DISMISSED = 9,
};

struct EngineBehaviorEventParams  // group 0x100
{
    UINT cmd;           // EngineBehaviorCommand
    HELEMENT heTarget;  // the element that sent it (the button, the select)
    HELEMENT he;        // the element it is about
    UINT_PTR reason;
    EngineValue data;
};

struct EngineMethodParams  // group 0x200
{
    UINT methodId;  // 0xFF = a script call
};

struct EngineScriptCallParams  // group 0x200, methodId 0xFF
{
    UINT methodId;
    const char* name;
    EngineValue* argv;
    UINT argc;
    EngineValue result;
};

struct EngineExchangeParams  // group 0x1000
{
    UINT cmd;
    HELEMENT target;
    POINT pos;
    POINT posView;
    UINT mode;
    EngineValue data;
};

struct EngineGestureParams  // group 0x2000
{
    UINT cmd;
    HELEMENT target;
    POINT pos;
    POINT posView;
    UINT flags;
    UINT deltaTime;
    SIZE deltaXY;
    double deltaV;
};
