// A message loop for tests that only counts the windows of the views made with it.
#pragma once

#include "gui_framework/gui_loop.h"

namespace GuiFrameworkTest {

struct CountingLoop : GuiFramework::IGuiLoop
{
    int count = 0;
    int Run() override { return 0; }
    void AddWindow() override { ++count; }
    void RemoveWindow() override { --count; }
    void Post(GuiFramework::LoopTaskPtr) override {}
};

}  // namespace GuiFrameworkTest
