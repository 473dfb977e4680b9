/*
 * Drives the main window. A click disables the controls, builds a finder for the chosen product
 * and hands a search or removal to a worker thread through StartWorker. Workers report through
 * SetStateText, OnOperationFinished and OnOperationFailed. Each of these reposts itself to the
 * window thread with InvokeAsync before touching the page, and the controls come back there. The
 * search worker fills the found lists, ShowSearchResults writes them into the page and then frees
 * them. The exit confirmation and installer-error pop-ups run as modal dialogs over the holder's
 * main view.
 */
#include "app/main_frame.h"

#include <stdexcept>

#include <boost/bind/bind.hpp>
#include <boost/pointer_cast.hpp>

#include "app/confirm_exit_view.h"
#include "app/error_view.h"
#include "app/result_fragments.h"
#include "app/results_list.h"
#include "app/view_holder_impl.h"
#include "app/worker_threads.h"
#include "gui_framework/html_dialog.h"
#include "removal_tool/create_product_finder.h"

namespace {

const char kProduct[] = "#product";
const char kFindReference[] = "#find-reference";
const char kRemoveAll[] = "#remove-all";
const char kState[] = "#state";
const char kRemoveList[] = ".remove-list";

// Short texts for a search or removal that failed with an exception.
const wchar_t kSearchFailed[] = L"The search failed.";
const wchar_t kRemovalFailed[] = L"The removal failed.";

// The window frame's system menu, sizing border and minimize and maximize boxes.
const LONG_PTR kSystemFrameStyles = WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

}  // namespace

MainFrame::MainFrame(const GuiFramework::ViewParams& params, WorkerThreads& workers)
    : GuiFramework::HtmlCompositeView(L"removal-tool-dialog.htm", params), m_workers(workers)
{
    // No system menu, sizing frame, minimize or maximize box: the page draws its own top bar.
    const LONG_PTR style = GetWindowLongPtrW(GetHwnd(), GWL_STYLE);
    // Only these four styles are cleared; every other style bit is kept.
    SetWindowLongPtrW(GetHwnd(), GWL_STYLE, style & ~kSystemFrameStyles);

    ViewHolderImpl& holder = ViewHolderSingleton::Instance();
    AddStrategy(holder.CreateMoveWindowStrategy());
    AddStrategy(holder.CreateIgnoreExitStrategy());
    // Nothing has been found yet, so there is nothing to remove.
    EnableElements(kRemoveAll, false);
}

bool MainFrame::OnBehaviorEvent(HELEMENT element, EngineBehaviorEventParams* parameters)
{
    htmlayout::dom::element target(element);
    if (!parameters)
        return false;
    if (parameters->cmd == ENGINE_BUTTON_CLICK)
    {
        if (MatchesSelector(target, ".close-btn"))
        {
            // Only Yes closes the window; No, the pop-up's own close button, or a pop-up that
            // never ran (-1) leave it open.
            if (ConfirmExit() == IDYES)
                Close();
        }
        else if (MatchesSelector(target, ".minimize-btn"))
        {
            ShowWindow(GetHwnd(), SW_MINIMIZE);
        }
        else if (MatchesSelector(target, kFindReference))
        {
            OnFindReferences();
        }
        else if (MatchesSelector(target, kRemoveAll))
        {
            OnRemoveAll();
        }
    }
    else if (parameters->cmd == ENGINE_SELECT_SELECTION_CHANGED)
    {
        OnSelectionChanged();
    }
    return false;
}

void MainFrame::OnFindReferences()
{
    // All three stay off until the worker reports back, so a second operation cannot start
    // meanwhile.
    EnableElements(kFindReference, false);
    EnableElements(kRemoveAll, false);
    EnableElements(kProduct, false);
    SetStateText(L"");
    // Frees the previous search's lists before a new one fills them.
    ClearResults();

    ElementList product = select(kProduct);
    int id = 0;
    try
    {
        id = GetFirstControlInteger(product);
        ReleaseElements(product);
        // If reading the id or creating the finder throws, m_finder still holds the previous
        // finder, because SelectProduct swaps only after creation succeeds.
        SelectProduct(id);
    }
    catch (...)
    {
        ReleaseElements(product);
        OnOperationFailed(false, kSearchFailed);
        return;
    }
    StartWorker(&MainFrame::RunSearch, false);
}

void MainFrame::OnRemoveAll()
{
    EnableElements(kFindReference, false);
    EnableElements(kRemoveAll, false);
    EnableElements(kProduct, false);
    ElementList list = select(kRemoveList);
    // Empties the list entirely, unlike OnSelectionChanged, which only clears each item's text.
    jquery::empty(list);
    ReleaseElements(list);
    StartWorker(&MainFrame::RunRemoval, true);
}

void MainFrame::OnSelectionChanged()
{
    EnableElements(kFindReference, true);
    // The shown results belong to the previous product's finder, so removing them is no longer
    // offered.
    EnableElements(kRemoveAll, false);
    SetStateText(L"");
    ElementList list = select(kRemoveList);
    for (const htmlayout::dom::element& item : list)
        ClearElementText(item);
    ReleaseElements(list);
}

void MainFrame::StartWorker(void (*body)(boost::shared_ptr<MainFrame>, RemovalTool::ProductFinderRef), bool removal)
{
    // The worker's own references, taken here on the window thread: the window and the finder stay
    // alive until the worker ends, whatever happens to the window meanwhile.
    boost::shared_ptr<MainFrame> self = shared_from_this();
    RemovalTool::ProductFinderRef finder = m_finder;
    try
    {
        // If Start throws, no worker ran and nothing will report back, so the controls are
        // restored here. shared_from_this above needs the window to be owned by a
        // boost::shared_ptr.
        m_workers.Start([body, self, finder]() { body(self, finder); });
    }
    catch (...)
    {
        OnOperationFailed(removal, removal ? kRemovalFailed : kSearchFailed);
    }
}

void MainFrame::SelectProduct(int id)
{
    RemovalTool::ProgressCallback progress = boost::bind(&MainFrame::SetStateText, this, boost::placeholders::_1);
    RemovalTool::FinishedCallback finished =
        boost::bind(&MainFrame::OnOperationFinished, this, boost::placeholders::_1, boost::placeholders::_2);
    RemovalTool::ProductFinderRef finder = CreateProductFinder(static_cast<ProductID>(id), progress, finished);
    // The old finder is released here unless a worker still holds its own copy.
    m_finder.swap(finder);
}

void MainFrame::RunSearch(boost::shared_ptr<MainFrame> self, RemovalTool::ProductFinderRef finder)
{
    try
    {
        finder->Search();
        // The lists are filled before the finished call is posted, so ShowSearchResults finds them
        // complete on the window thread.
        finder->GetFoundProducts(self->m_foundProducts);
        finder->GetFoundFiles(self->m_foundFiles);
        finder->GetFoundRegistryEntries(self->m_foundRegistryEntries);
    }
    catch (...)
    {
        self->OnOperationFailed(false, kSearchFailed);
        return;
    }
    // A search has no failed deletions; the search branch of OnOperationFinished does not look at
    // them.
    RemovalTool::FailedDeletions none;
    self->OnOperationFinished(false, none);
}

void MainFrame::RunRemoval(boost::shared_ptr<MainFrame> self, RemovalTool::ProductFinderRef finder)
{
    // Remove All with no finder clears the state line, and Remove All stays off because m_finder
    // is empty.
    if (!finder)
    {
        self->OnOperationFailed(true, L"");
        return;
    }
    try
    {
        // Nothing here reports a successful removal; SelectProduct gave the finder
        // OnOperationFinished as its finished callback.
        finder->Remove();
    }
    catch (InstallerExitCode code)
    {
        try
        {
            // The pop-up runs modally on this worker thread; Close then reposts itself to the
            // window thread.
            ShowErrorPopup(code);
        }
        catch (...)
        {
            // The tool ends all the same.
        }
        self->Close();
    }
    catch (...)
    {
        self->OnOperationFailed(true, kRemovalFailed);
    }
}

void MainFrame::SetStateText(const std::wstring& text)
{
    if (IsInvokeRequired())
    {
        // boost::bind stores its own copy of text, so the posted call does not depend on the
        // caller's string.
        InvokeAsync(boost::bind(&MainFrame::SetStateText, this, text));
        return;
    }
    const std::wstring translated = Translate(text);
    ElementList state = select(kState);
    // The page must hold a #state element; otherwise the exception reaches whoever called,
    // including a worker's catch.
    if (state.empty())
        throw std::out_of_range("invalid vector<T> subscript");
    EngineValue value;
    EngineValueInit(&value);
    // The length is in wide characters, not bytes.
    EngineValueStringDataSet(&value, translated.c_str(), static_cast<UINT>(translated.size()), 0);
    EngineSetValue(state[0].handle(), &value);
    EngineValueClear(&value);
    ReleaseElements(state);
}

void MainFrame::OnOperationFinished(bool removal, RemovalTool::FailedDeletions& failed)
{
    if (IsInvokeRequired())
    {
        // failed is a reference into the caller, which may be gone when the posted call runs, so a
        // copy travels instead. The lambda is mutable because OnOperationFinished takes a
        // non-const reference.
        RemovalTool::FailedDeletions copy = failed;
        InvokeAsync([this, removal, copy]() mutable { OnOperationFinished(removal, copy); });
        return;
    }
    // Three endings. A search clears the state line and shows the results. A removal with no
    // failures says "Removing completed." and leaves Remove All off. A removal with failures lists
    // them and turns Remove All back on for another try.
    if (!removal)
    {
        SetStateText(L"");
        ShowSearchResults();
        EnableElements(kProduct, true);
        EnableElements(kFindReference, true);
    }
    else if (failed.empty())
    {
        SetStateText(L"Removing completed.");
        EnableElements(kRemoveAll, false);
        EnableElements(kFindReference, true);
        EnableElements(kProduct, true);
    }
    else
    {
        SetStateText(L"Some files have not been deleted.");
        ShowNotDeletedFiles(failed);
        EnableElements(kRemoveAll, true);
        EnableElements(kFindReference, true);
        EnableElements(kProduct, true);
    }
}

void MainFrame::OnOperationFailed(bool removal, const std::wstring& text)
{
    if (IsInvokeRequired())
    {
        InvokeAsync(boost::bind(&MainFrame::OnOperationFailed, this, removal, text));
        return;
    }
    SetStateText(text);
    // A failed removal may be tried again; a failed search has nothing to remove.
    EnableElements(kRemoveAll, removal && m_finder);
    EnableElements(kFindReference, true);
    EnableElements(kProduct, true);
}

void MainFrame::ShowSearchResults()
{
    ElementList list = select(kRemoveList);
    const TranslateFunction translate = boost::bind(&MainFrame::Translate, this, boost::placeholders::_1);
    WriteSearchResults(list, m_foundProducts, m_foundFiles, m_foundRegistryEntries, translate);
    ReleaseElements(list);
    // Taken before ClearResults, which empties the lists it reads.
    const bool nothingFound = m_foundProducts.empty() && m_foundFiles.empty() && m_foundRegistryEntries.empty();
    // The page holds the lines now, and the finder its own lists for a removal: the copies go.
    ClearResults();

    if (nothingFound)
        SetStateText(L"No references found.");
    else
        EnableElements(kRemoveAll, true);
}

void MainFrame::ShowNotDeletedFiles(const RemovalTool::FailedDeletions& failed)
{
    ElementList list = select(kRemoveList);
    // Clears each item's text, then appends the failure lines after it.
    for (const htmlayout::dom::element& item : list)
        ClearElementText(item);
    const TranslateFunction translate = boost::bind(&MainFrame::Translate, this, boost::placeholders::_1);
    jquery::append(NotDeletedFilesFragment(failed, translate), list);
    ReleaseElements(list);
}

void MainFrame::ClearResults()
{
    // Swapping with an empty temporary gives the storage back, which clear() would keep.
    RemovalTool::FoundFiles().swap(m_foundFiles);
    std::vector<RemovalTool::FoundProductRow>().swap(m_foundProducts);
    RemovalTool::FoundRegistryEntries().swap(m_foundRegistryEntries);
}

void MainFrame::EnableElements(const std::string& selector, bool enable)
{
    ElementList list = select(selector);
    jquery::enable(list, enable ? static_cast<unsigned>(ENGINE_STATE_DISABLED) : 0u);
    ReleaseElements(list);
}

void MainFrame::Close()
{
    if (IsInvokeRequired())
    {
        // RunRemoval calls this from a worker, so the call is reposted to the window thread.
        InvokeAsync(boost::bind(&MainFrame::Close, this));
        return;
    }
    PostMessageW(GetHwnd(), WM_CLOSE, 1, 0);
}

int ConfirmExit()
{
    ViewHolderImpl& holder = ViewHolderSingleton::Instance();
    // A fresh view and dialog are built on every call.
    boost::shared_ptr<ConfirmExitView> view(new ConfirmExitView(L"popup-exit.htm", holder.GetViewParams()));
    boost::shared_ptr<GuiFramework::IView> parent =
        boost::dynamic_pointer_cast<GuiFramework::IView>(holder.GetMainView());
    boost::shared_ptr<GuiFramework::HtmlDialog<IConfirmExitView, ConfirmExitPresenter>> dialog(
        new GuiFramework::HtmlDialog<IConfirmExitView, ConfirmExitPresenter>(parent, view));
    parent.reset();
    dialog->DoModal();
    // DoModal blocks until the pop-up ends, so the presenter's result is final here.
    return dialog->GetPresenter()->GetResult();
}

void ShowErrorPopup(unsigned int code)
{
    ViewHolderImpl& holder = ViewHolderSingleton::Instance();
    boost::shared_ptr<ErrorView> view(new ErrorView(L"popup-common-error.htm", holder.GetViewParams()));
    boost::shared_ptr<GuiFramework::IView> parent =
        boost::dynamic_pointer_cast<GuiFramework::IView>(holder.GetMainView());
    boost::shared_ptr<GuiFramework::HtmlDialog<IErrorView, ErrorPresenter>> dialog(
        new GuiFramework::HtmlDialog<IErrorView, ErrorPresenter>(parent, view));
    parent.reset();
    // Set before DoModal so the page shows the message when it opens.
    dialog->GetView()->SetErrorCode(static_cast<int>(code));
    if (dialog->DoModal() == -1)
    {
        // The pop-up could not be made: the failure is still said, in a plain message box.
        std::wstring text = InstallerErrorMessage(static_cast<int>(code), [](const std::wstring& t) { return t; });
        for (size_t at = text.find(L"<br>"); at != std::wstring::npos; at = text.find(L"<br>", at))
            text.replace(at, 4, L"\n");
        // With no owner window, MB_TASKMODAL still disables the calling thread's top-level windows
        // while the box is shown.
        MessageBoxW(nullptr, text.c_str(), L"Velk PDF Removal Tool", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    }
}
