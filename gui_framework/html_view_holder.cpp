/*
 * Starts the HTML engine once per holder and makes a fresh loop on each Create; the destructor
 * stops the engine only if Create started it. The remaining methods are factories that return a
 * new object behind its interface on each call, so no strategy or localizer is shared between
 * callers.
 */
#include "gui_framework/html_view_holder.h"

#include "gui_framework/html_localizer.h"
#include "gui_framework/ignore_exit_strategy.h"
#include "gui_framework/localizer.h"
#include "gui_framework/move_window_strategy.h"
#include "gui_framework/resize_window_strategy.h"
#include "gui_framework/round_rect_strategy.h"
#include "gui_framework/window_placement_strategy.h"

#include "html_engine/engine.h"

namespace GuiFramework {

HtmlViewHolder::~HtmlViewHolder()
{
    if (m_engineStarted)
        EngineStop(m_engineInstance);
}

boost::shared_ptr<IGuiLoop> HtmlViewHolder::GetLoop()
{
    // Empty until Create has run.
    return m_loop;
}

void HtmlViewHolder::Create()
{
    if (!m_engineStarted)
    {
        // The instance is kept so that the destructor stops the same one that was started.
        m_engineInstance = GetInstance();
        EngineStart(m_engineInstance, TRUE);
        m_engineStarted = true;
    }
    // Repeated calls replace the loop; an earlier loop lives on only through its other owners.
    m_loop = boost::shared_ptr<HtmlGuiLoop>(new HtmlGuiLoop());
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::CreateMoveWindowStrategy()
{
    return boost::shared_ptr<HtmlMoveWindowStrategy2>(new HtmlMoveWindowStrategy2(false));
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::ReservedFactory()
{
    // Always an empty pointer, which HtmlView::AddStrategy ignores.
    return boost::shared_ptr<IHtmlViewStrategy>();
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::CreateWindowPlacementStrategy(const std::wstring& path)
{
    return boost::shared_ptr<HtmlWindowPlacementStrategy>(new HtmlWindowPlacementStrategy(path));
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::CreateResizeWindowStrategy()
{
    return boost::shared_ptr<HtmlResizeWindowStrategy2>(new HtmlResizeWindowStrategy2());
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::CreateRoundRectStrategy(int ellipseWidth, int ellipseHeight)
{
    // Both ellipse sizes pass through unchanged.
    return boost::shared_ptr<HtmlWindowRoundRectStrategy>(new HtmlWindowRoundRectStrategy(ellipseWidth, ellipseHeight));
}

boost::shared_ptr<IHtmlViewStrategy> HtmlViewHolder::CreateIgnoreExitStrategy()
{
    return boost::shared_ptr<IgnoreExitStrategy>(new IgnoreExitStrategy());
}

boost::shared_ptr<IHtmlLocalizer> HtmlViewHolder::CreateHtmlLocalizer()
{
    return boost::shared_ptr<HtmlLocalizer>(new HtmlLocalizer());
}

boost::shared_ptr<ILocalizer> HtmlViewHolder::CreateLocalizer()
{
    return boost::shared_ptr<Localizer>(new Localizer());
}

}  // namespace GuiFramework
