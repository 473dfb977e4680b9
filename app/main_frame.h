// The tool's main window: "removal-tool-dialog.htm" with the product list, "FIND REFERENCES",
// "REMOVE ALL", the state line and the results list. Searches and removals run on worker threads; what
// they report reaches the page through calls posted to the window thread.
#pragma once

#include <string>
#include <vector>

#include <boost/enable_shared_from_this.hpp>

#include "gui_framework/html_composite_view.h"
#include "removal_tool/finder_types.h"
#include "removal_tool/product_finder_ref.h"

class WorkerThreads;

struct IMainFarme
{
    virtual ~IMainFarme() {}
    // Ends the main window; from any thread.
    virtual void Close() = 0;
};

class MainFrame : public GuiFramework::HtmlCompositeView,
                  public IMainFarme,
                  public boost::enable_shared_from_this<MainFrame>
{
public:
    // Workers run on the given threads, which the owner joins before the main window goes.
    MainFrame(const GuiFramework::ViewParams& params, WorkerThreads& workers);

    bool OnBehaviorEvent(HELEMENT element, EngineBehaviorEventParams* parameters) override;
    void Close() override;

    // Makes and holds the finder of the product; throws std::runtime_error for an id outside 0-4.
    void SelectProduct(int id);
    // Any thread: the text goes to the state line on the window thread.
    void SetStateText(const std::wstring& text);
    // Any thread: a search (false) or removal (true) ended.
    void OnOperationFinished(bool removal, RemovalTool::FailedDeletions& failed);

    // Writes the found lists into the page, then gives them up.
    void ShowSearchResults();
    void ShowNotDeletedFiles(const RemovalTool::FailedDeletions& failed);
    // Empties the found lists and frees their storage.
    void ClearResults();
    void EnableElements(const std::string& selector, bool enable);

private:
    // The bodies of the worker threads; each holds its own references to this window and the finder.
    static void RunSearch(boost::shared_ptr<MainFrame> self, RemovalTool::ProductFinderRef finder);
    static void RunRemoval(boost::shared_ptr<MainFrame> self, RemovalTool::ProductFinderRef finder);
    // Any thread: a worker failed; the text goes to the state line and the controls come back.
    void OnOperationFailed(bool removal, const std::wstring& text);
    void StartWorker(void (*body)(boost::shared_ptr<MainFrame>, RemovalTool::ProductFinderRef), bool removal);
    void OnFindReferences();
    void OnRemoveAll();
    void OnSelectionChanged();

    WorkerThreads& m_workers;
    RemovalTool::ProductFinderRef m_finder;
    std::vector<RemovalTool::FoundProductRow> m_foundProducts;
    RemovalTool::FoundFiles m_foundFiles;
    RemovalTool::FoundRegistryEntries m_foundRegistryEntries;
};

// Runs the exit confirmation over the main window; IDYES, IDNO, IDCLOSE or -1.
int ConfirmExit();
// Runs the installer-error pop-up over the main window on the calling thread.
void ShowErrorPopup(unsigned int code);
