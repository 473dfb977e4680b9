// The HTML view holder: Create starts the HTML engine for the module instance and makes the message loop;
// the destructor stops the engine (once, and only when Create started it) and then lets the loop go. The
// factories each return a new object, usable from any thread.
#pragma once

#include "gui_framework/html_view_strategy.h"
#include "gui_framework/localization_interfaces.h"
#include "gui_framework/view_holder.h"

#include <boost/noncopyable.hpp>

#include <string>

namespace GuiFramework {

class HtmlViewHolder : public BaseViewHolder, private boost::noncopyable
{
public:
    HtmlViewHolder() = default;
    ~HtmlViewHolder();

    boost::shared_ptr<IGuiLoop> GetLoop() override;
    void Create() override;

    // A move strategy that drags the window by its caption areas.
    virtual boost::shared_ptr<IHtmlViewStrategy> CreateMoveWindowStrategy();
    // Always empty.
    virtual boost::shared_ptr<IHtmlViewStrategy> ReservedFactory();
    // Throws std::filesystem::filesystem_error when the file's folder cannot be created.
    virtual boost::shared_ptr<IHtmlViewStrategy> CreateWindowPlacementStrategy(const std::wstring& path);
    virtual boost::shared_ptr<IHtmlViewStrategy> CreateResizeWindowStrategy();
    virtual boost::shared_ptr<IHtmlViewStrategy> CreateRoundRectStrategy(int ellipseWidth, int ellipseHeight);
    virtual boost::shared_ptr<IHtmlViewStrategy> CreateIgnoreExitStrategy();
    virtual boost::shared_ptr<IHtmlLocalizer> CreateHtmlLocalizer();
    virtual boost::shared_ptr<ILocalizer> CreateLocalizer();

private:
    boost::shared_ptr<IGuiLoop> m_loop;
    HINSTANCE m_engineInstance = nullptr;  // the instance the engine was started for
    bool m_engineStarted = false;
};

}  // namespace GuiFramework
