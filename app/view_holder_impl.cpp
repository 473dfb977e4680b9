/*
 * Builds the tool's main window. Create runs the framework's own creation first, refuses a program
 * whose resources lack the main page, fills the view parameters from the holder's instance, loop,
 * storage and icon 128, keeps them for later views, then makes and shows the MainFrame with the
 * worker threads.
 */
#include "app/view_holder_impl.h"

#include <stdexcept>

#include "app/main_frame.h"
#include "gui_framework/self_storage.h"

void ViewHolderImpl::Create()
{
    GuiFramework::HtmlViewHolder::Create();
    // Without its page the tool would show an empty window that cannot even be closed.
    if (GetStorage()->GetItem(L"removal-tool-dialog.htm")->GetSize() == 0)
        throw std::runtime_error("The page removal-tool-dialog.htm is missing from the program's resources.");

    GuiFramework::ViewParams params;
    params.instance = GetInstance();
    params.loop = GetLoop();
    params.storage = GetStorage();
    params.icon = LoadIconW(GetInstance(), MAKEINTRESOURCEW(128));
    m_viewParams = params;

    // MainFrame keeps a reference to m_workers, which this holder owns.
    m_mainView.reset(new MainFrame(m_viewParams, m_workers));
    m_mainView->Show();
}

boost::shared_ptr<GuiFramework::IStorage> ViewHolderImpl::GetStorage()
{
    // Made on first use; later calls return the same object.
    if (!m_storage)
        m_storage.reset(new GuiFramework::SelfStorage(GetInstance(), L"Velk"));
    return m_storage;
}

boost::shared_ptr<IMainFarme> ViewHolderImpl::GetMainView()
{
    return m_mainView;
}

GuiFramework::ViewParams ViewHolderImpl::GetViewParams()
{
    return m_viewParams;
}
