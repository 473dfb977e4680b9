// The engine's default style sheet: which elements are blocks, inline blocks and not shown, the
// headings' sizes, paragraph and list margins, and the look of the form controls.
#include "html_engine/src/css/cascade.h"

namespace html_engine {

namespace {

// A raw string literal, so quoted family names such as "Times New Roman" need no escapes. The
// heading and paragraph margins are in em, and the headings' sizes in em are taken against the
// parent's size; for example, h1 at the 16px root gives 32px. The form controls get fixed 13px
// Arial sizes, so they do not follow the page's font.
const char kDefaultCss[] = R"(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, form, header, footer, section, nav, article, aside,
blockquote, pre, table, tbody, thead, tfoot, tr, dl, dt, dd, fieldset, address, center, hr, menu, popup,
caption, legend, frameset, frame { display: block; }
li { display: list-item; }
td, th { display: inline-block; }
head, title, style, script, link, meta, base, option, optgroup, datalist, template { display: none; }
img, button, select, input, textarea, widget, object { display: inline-block; }
html { font-size: 16px; font-family: "Times New Roman"; color: black; }
body { margin: 8px; }
p, blockquote, ul, ol, dl { margin: 1em 0; }
ul, ol { padding-left: 40px; }
h1 { font-size: 2em; font-weight: bold; margin: 0.67em 0; }
h2 { font-size: 1.5em; font-weight: bold; margin: 0.83em 0; }
h3 { font-size: 1.17em; font-weight: bold; margin: 1em 0; }
h4 { font-weight: bold; margin: 1.33em 0; }
h5 { font-size: 0.83em; font-weight: bold; margin: 1.67em 0; }
h6 { font-size: 0.67em; font-weight: bold; margin: 2.33em 0; }
b, strong, th { font-weight: bold; }
i, em, cite, var { font-style: italic; }
pre { white-space: pre; font-family: "Courier New"; }
center { text-align: center; }
button { padding: 1px 6px; border: 2px solid #767676; text-align: center;
         font-size: 13px; font-family: Arial; white-space: nowrap; }
select { border: 1px solid #767676; background-color: white; padding: 1px 2px; font-size: 13px;
         font-family: Arial; white-space: nowrap; }
input, textarea { border: 2px solid #767676; padding: 1px 2px; font-size: 13px; font-family: Arial; }
hr { border: 1px solid gray; margin: 0.5em 0; }
a:link { color: blue; }
)";

}  // namespace

// Parses kDefaultCss on the first call only, since the function-local static is initialised once
// and C++ makes that initialisation thread-safe. Every later call returns the same sheet, and the
// reference stays valid for the rest of the program because the static shared_ptr keeps the sheet
// alive.
const StyleSheet& StyleResolver::DefaultSheet()
{
    // The second argument is the path "/"; this sheet holds no url() for it to affect.
    static const std::shared_ptr<StyleSheet> sheet = ParseStyleSheet(kDefaultCss, L"/");
    // The reference points into the object owned by the static shared_ptr, so callers must not
    // keep a copy of the pointer expecting ownership.
    return *sheet;
}

}  // namespace html_engine
