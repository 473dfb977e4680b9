// e2e_helper.exe host <folder> [failing] | probe <folder> planted|removed | layout | windows
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "app/tests/e2e/e2e_helper.h"

int wmain(int argc, wchar_t** argv)
{
    // An absent argv[1] yields an empty mode, which matches no branch and falls through to the
    // usage text.
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    try
    {
        if (mode == L"host" && argc == 3)
            return E2e::RunHost(argv[2], false);
        // Only the exact word "failing" selects the failing Main module; any other third argument
        // after host ends in the usage text.
        if (mode == L"host" && argc == 4 && std::wstring(argv[3]) == L"failing")
            return E2e::RunHost(argv[2], true);
        if (mode == L"probe" && argc == 4)
            return E2e::RunProbe(argv[2], argv[3]);
        if (mode == L"layout" && argc == 2)
            return E2e::PrintLayout();
        if (mode == L"windows" && argc == 2)
            return E2e::PrintWindows();
    }
    catch (const std::exception& error)
    {
        // Exit codes: 3 when a mode throws (RunProbe does so for an unknown phase), 2 for a
        // command line no branch accepts, otherwise whatever the mode itself returns.
        std::fprintf(stderr, "e2e_helper %ls: %s\n", mode.c_str(), error.what());
        return 3;
    }
    std::fprintf(stderr,
                 "usage: e2e_helper host <folder> [failing] | probe <folder> planted|removed | layout | windows\n");
    return 2;
}
