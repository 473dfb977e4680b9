// The record every view is created with, copied by value into each view.
#pragma once

#include <windows.h>

#include <boost/shared_ptr.hpp>

#include "gui_framework/gui_loop.h"
#include "gui_framework/localization_interfaces.h"
#include "gui_framework/storage.h"

namespace GuiFramework {

struct ViewParams
{
    HINSTANCE instance = nullptr;
    boost::shared_ptr<IGuiLoop> loop;
    boost::shared_ptr<IStorage> storage;
    HICON icon = nullptr;                             // class icon, may be null
    HCURSOR cursor = nullptr;                         // class cursor, may be null
    HICON smallIcon = nullptr;                        // class small icon, may be null
    boost::shared_ptr<ILocalizer> localizer;          // may be empty
    boost::shared_ptr<IHtmlLocalizer> htmlLocalizer;  // may be empty
};

}  // namespace GuiFramework
