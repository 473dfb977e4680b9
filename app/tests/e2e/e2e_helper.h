// The Windows side of the tool's end-to-end tests (the bash scripts beside this file drive the real
// executable with xdotool): each mode is one job the scripts ask of the prefix.
#pragma once

#include <string>

namespace E2e {

// Plants the fixture machine, writes what a removal must take and leave to <folder>\machine.txt, signals
// readiness with <folder>\ready.txt, then keeps the machine (its locked file, its processes) until
// <folder>\stop.txt appears. A failed planting writes its reason to <folder>\failed.txt. With
// failingMainModule the target's Main module is the package whose uninstall ends with 1603.
int RunHost(const std::wstring& folder, bool failingMainModule);

// Checks <folder>\machine.txt: "planted" (everything in place) or "removed" (the target gone, the rest
// in place). Prints each mismatch; 0 when there is none.
int RunProbe(const std::wstring& folder, const std::wstring& phase);

// Prints the rectangles of the elements the tests click, in client coordinates of each page's view, from
// the tool's own pages laid out by the engine at the size the tool's windows take.
int PrintLayout();

// Prints the screen rectangles of the tool's visible windows: the main window, an open pop-up's view
// and an open drop-down list.
int PrintWindows();

}  // namespace E2e
