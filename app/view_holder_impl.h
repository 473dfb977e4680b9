// The tool's view holder: starts the framework, keeps the page storage over the executable's resources,
// the view parameters every view of the tool is made with, the main window and the worker threads.
#pragma once

#include <loki/Singleton.h>

#include <boost/shared_ptr.hpp>

#include "app/worker_threads.h"
#include "gui_framework/html_view_holder.h"
#include "gui_framework/storage.h"
#include "gui_framework/view_params.h"

class MainFrame;
struct IMainFarme;

class ViewHolderImpl : public GuiFramework::HtmlViewHolder
{
public:
    ViewHolderImpl() = default;

    // Starts the engine and the loop, then creates and shows the main window.
    void Create() override;

    // The storage over the executable's resources with the root "Velk"; the same object every time.
    boost::shared_ptr<GuiFramework::IStorage> GetStorage();
    // Empty before Create.
    boost::shared_ptr<IMainFarme> GetMainView();
    GuiFramework::ViewParams GetViewParams();
    // The searches' and removals' threads, joined by the entry point once the loop has ended.
    WorkerThreads& GetWorkers() { return m_workers; }

private:
    boost::shared_ptr<GuiFramework::IStorage> m_storage;
    boost::shared_ptr<MainFrame> m_mainView;
    GuiFramework::ViewParams m_viewParams;
    // Declared last, so joined before the rest goes: a worker may still hold the main window.
    WorkerThreads m_workers;
};

typedef Loki::SingletonHolder<ViewHolderImpl, Loki::CreateUsingNew, Loki::DefaultLifetime, Loki::SingleThreaded>
    ViewHolderSingleton;
