// Opens the tool's main window for the tests that run it, as the entry point does.
#pragma once

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include "app/main_frame.h"
#include "app/tests/page_probe.h"
#include "app/view_holder_impl.h"
#include "tests/support/waits.h"

// Creates and shows the main window on this thread (the view holder keeps it) and dispatches what its
// showing queued (the page's update, its first paint); empty when it cannot be made.
inline boost::shared_ptr<MainFrame> OpenMainWindow()
{
    ViewHolderImpl& holder = ViewHolderSingleton::Instance();
    holder.SetInstance(GetModuleHandleW(nullptr));
    holder.Create();
    boost::shared_ptr<MainFrame> frame = boost::dynamic_pointer_cast<MainFrame>(holder.GetMainView());
    if (frame)
        TestSupport::PumpMessages();
    return frame;
}
