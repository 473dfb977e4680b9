#include "html_engine/src/layout/layout.h"

#include "html_engine/src/dom/node.h"

namespace html_engine {

int LayoutTree(const LayoutContext&, Node*, int, int) { return 0; }
int MinContentWidth(const LayoutContext&, Node*) { return 0; }

}  // namespace html_engine
