// A view that embeds the windows of other views in its page.
#pragma once

#include <boost/shared_ptr.hpp>

#include "gui_framework/view.h"

namespace GuiFramework {

struct ICompositeView
{
    // Makes the child's window a child of this view, shown where a widget stands inside the placeholder
    // "#frame-holder-<holder number>"; the child starts hidden.
    virtual void AddView(int holderNumber, boost::shared_ptr<IView> child) = 0;
    // Both may be called from any thread.
    virtual void ShowView(boost::shared_ptr<IView> child) = 0;
    virtual void HideView(boost::shared_ptr<IView> child) = 0;

protected:
    ~ICompositeView() = default;
};

}  // namespace GuiFramework
