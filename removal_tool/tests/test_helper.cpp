// A program the process tests start: "exit N" ends at once with exit code N, "wait" stays alive for two
// minutes, long enough to be ended by the test.
#include <windows.h>

#include <cwchar>
#include <cwctype>

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 3 && wcscmp(argv[1], L"exit") == 0)
        return static_cast<int>(wcstoul(argv[2], nullptr, 10));
    if (argc >= 2 && wcscmp(argv[1], L"wait") == 0)
    {
        ::Sleep(120000);
        return 0;
    }
    return 99;
}
