// What the end-to-end tests expect of the fixture machine after a removal, written down by the host that
// planted it and checked by a later run of the helper: the target's traces that must go, and the sibling's,
// the decoys' and the precious file's that must stay.
#pragma once

#include <string>
#include <vector>

#include "tests/support/velk_fixture.h"

namespace E2e {

struct Expectation
{
    bool gone = false;    // true: must be gone after a removal; false: must stay
    std::wstring kind;    // "file", "key", "module" or "process"
    std::wstring first;   // path; root name; upgrade code; executable name
    std::wstring second;  // subkey; product code; (unused)
};

std::vector<Expectation> ExpectationsOf(const VelkFixture::FixtureMachine& machine);

// One line per expectation, tab-separated, UTF-8. Throws std::runtime_error when the file cannot be
// written or read.
void WriteManifest(const std::wstring& path, const std::vector<Expectation>& expectations);
std::vector<Expectation> ReadManifest(const std::wstring& path);

// The expectations that do not hold, one text each. afterRemoval false checks that everything is in
// place as planted; true, that the target's traces are gone and the rest is untouched.
std::vector<std::wstring> Mismatches(const std::vector<Expectation>& expectations, bool afterRemoval);

}  // namespace E2e
