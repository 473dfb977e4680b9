// The Velk PDF Removal Tool's entry point: start the framework, show the main window, run the message loop
// until the last window is gone.
#include <windows.h>

#include <exception>
#include <string>

#include "app/view_holder_impl.h"

namespace {

// A start-up that fails (a missing page resource, a window that cannot be made) is said in a message box
// rather than ending the process without a word.
void ReportStartupFailure(const char* what)
{
    std::wstring text = L"Velk PDF Removal Tool could not start.";
    if (what && *what)
    {
        text += L"\n\n";
        for (const char* c = what; *c; ++c)
            text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    MessageBoxW(nullptr, text.c_str(), L"Velk PDF Removal Tool", MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    try
    {
        ViewHolderSingleton::Instance().SetInstance(instance);
        ViewHolderSingleton::Instance().Create();
        boost::shared_ptr<GuiFramework::IGuiLoop> loop = ViewHolderSingleton::Instance().GetLoop();
        loop->Run();
        loop.reset();
        // Searches and removals still running finish here, after the loop and before the holder goes.
        ViewHolderSingleton::Instance().GetWorkers().JoinAll();
    }
    catch (const std::exception& error)
    {
        ReportStartupFailure(error.what());
        return 1;
    }
    catch (...)
    {
        ReportStartupFailure(nullptr);
        return 1;
    }
    return 0;
}
