// What the window half keeps per element of a page (a behaviour's handler, a windowed element's window)
// is a record with the element's reference in `element`; the records of elements that left the page go
// together.
#pragma once

#include "html_engine/src/document/document.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace html_engine {
namespace win32 {

// Takes the records whose element is no longer in `document` out of `records`; both keep their order.
template <typename Record>
std::vector<Record> TakeRecordsOfElementsGone(std::vector<Record>& records, const Document* document)
{
    const auto gone = std::stable_partition(records.begin(), records.end(), [document](const Record& record) {
        return OwnerDocument(record.element.Get()) == document;
    });
    std::vector<Record> taken(std::make_move_iterator(gone), std::make_move_iterator(records.end()));
    records.erase(gone, records.end());
    return taken;
}

}  // namespace win32
}  // namespace html_engine
