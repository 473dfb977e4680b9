// A view holder: the application's one entry into the framework. It keeps the module instance, starts the
// HTML engine for it and owns the message loop.
#pragma once

#include "gui_framework/gui_loop.h"

#include <windows.h>

namespace GuiFramework {

struct IViewHolder
{
    virtual void SetInstance(HINSTANCE instance) = 0;
    virtual HINSTANCE GetInstance() = 0;
    // Empty before Create.
    virtual boost::shared_ptr<IGuiLoop> GetLoop() = 0;
    virtual void Create() = 0;

protected:
    ~IViewHolder() = default;
};

class BaseViewHolder : public IViewHolder
{
public:
    void SetInstance(HINSTANCE instance) override { m_instance = instance; }
    HINSTANCE GetInstance() override { return m_instance; }

protected:
    ~BaseViewHolder() = default;

private:
    HINSTANCE m_instance = nullptr;
};

}  // namespace GuiFramework
