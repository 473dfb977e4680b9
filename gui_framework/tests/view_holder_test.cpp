// The HTML view holder: the instance, the loop made by Create, and the factories.
#include "gui_framework/html_localizer.h"
#include "gui_framework/html_view_holder.h"
#include "gui_framework/ignore_exit_strategy.h"
#include "gui_framework/localizer.h"
#include "gui_framework/move_window_strategy.h"
#include "gui_framework/resize_window_strategy.h"
#include "gui_framework/round_rect_strategy.h"
#include "gui_framework/tests/fake_engine.h"
#include "gui_framework/window_placement_strategy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace GuiFramework;

// Every engine start and stop the framework asks for (the test links with --wrap of EngineStart).
namespace {
// One recorded call of the engine's start function: the instance passed, and TRUE for a start or
// FALSE for a stop.
struct EngineCall
{
    HINSTANCE instance;
    BOOL start;
};
// Filled by the wrapper below in call order; each test clears it before the calls it checks.
std::vector<EngineCall> g_engineCalls;
}  // namespace

// EngineStart(HINSTANCE, int) under its C++ mangled name; the linker's --wrap option sends the
// framework's calls to the __wrap_ function and leaves the library's own under __real_.
extern "C" BOOL __real__Z11EngineStartP11HINSTANCE__i(HINSTANCE instance, BOOL start);
// Records the call first and then forwards it, so the engine really starts and stops during the
// test.
extern "C" BOOL __wrap__Z11EngineStartP11HINSTANCE__i(HINSTANCE instance, BOOL start)
{
    g_engineCalls.push_back({instance, start});
    return __real__Z11EngineStartP11HINSTANCE__i(instance, start);
}

namespace {

TEST(ViewHolderTest, EngineStartsOnceAndStopsOnceForTheInstance)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    g_engineCalls.clear();
    {
        HtmlViewHolder holder;
        holder.SetInstance(instance);
        EXPECT_TRUE(g_engineCalls.empty());
        // Two Create calls must start the engine only once; the stop comes from the holder's
        // destructor when the block ends.
        holder.Create();
        holder.Create();
        ASSERT_EQ(g_engineCalls.size(), 1u);
        EXPECT_EQ(g_engineCalls[0].instance, instance);
        EXPECT_TRUE(g_engineCalls[0].start);
    }
    // Leaving the block destroyed the holder, which added the stop call with the same instance.
    ASSERT_EQ(g_engineCalls.size(), 2u);
    EXPECT_EQ(g_engineCalls[1].instance, instance);
    EXPECT_FALSE(g_engineCalls[1].start);

    // A holder that never started the engine does not stop it.
    g_engineCalls.clear();
    {
        HtmlViewHolder holder;
        holder.SetInstance(instance);
    }
    EXPECT_TRUE(g_engineCalls.empty());
}

TEST(ViewHolderTest, InstanceAndLoop)
{
    HtmlViewHolder holder;
    EXPECT_EQ(holder.GetInstance(), nullptr);
    EXPECT_FALSE(holder.GetLoop());  // nothing before Create

    HINSTANCE instance = GetModuleHandleW(nullptr);
    holder.SetInstance(instance);
    EXPECT_EQ(holder.GetInstance(), instance);
    EXPECT_FALSE(holder.GetLoop());

    holder.Create();
    boost::shared_ptr<IGuiLoop> loop = holder.GetLoop();
    ASSERT_TRUE(loop);
    // Repeated reads give the same loop until the next Create.
    EXPECT_EQ(holder.GetLoop(), loop);
    EXPECT_EQ(holder.GetLoop(), loop);
    auto* htmlLoop = dynamic_cast<HtmlGuiLoop*>(loop.get());
    ASSERT_NE(htmlLoop, nullptr);
    // A freshly made loop counts no windows.
    EXPECT_EQ(htmlLoop->GetWindowCount(), 0);

    // A second Create makes a new loop; the old one lives on with its other holders.
    holder.Create();
    EXPECT_TRUE(holder.GetLoop());
    // The old loop is still alive here because the local pointer holds it, so the comparison is
    // between two live objects.
    EXPECT_NE(holder.GetLoop(), loop);
}

TEST(ViewHolderTest, EveryFactoryCallMakesANewObject)
{
    HtmlViewHolder holder;
    // The reserved factory gives an empty pointer on every call.
    EXPECT_FALSE(holder.ReservedFactory());
    EXPECT_FALSE(holder.ReservedFactory());

    boost::shared_ptr<IHtmlViewStrategy> first = holder.CreateIgnoreExitStrategy();
    boost::shared_ptr<IHtmlViewStrategy> second = holder.CreateIgnoreExitStrategy();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<IgnoreExitStrategy*>(first.get()), nullptr);

    boost::shared_ptr<IHtmlViewStrategy> move = holder.CreateMoveWindowStrategy();
    EXPECT_NE(dynamic_cast<HtmlMoveWindowStrategy2*>(move.get()), nullptr);
    EXPECT_NE(move, holder.CreateMoveWindowStrategy());

    boost::shared_ptr<IHtmlViewStrategy> resize = holder.CreateResizeWindowStrategy();
    ASSERT_NE(dynamic_cast<HtmlResizeWindowStrategy2*>(resize.get()), nullptr);
    // The resize strategy asks for priority 100 among the view's strategies.
    EXPECT_EQ(resize->GetPriority(), 100u);
    EXPECT_NE(resize, holder.CreateResizeWindowStrategy());

    boost::shared_ptr<IHtmlViewStrategy> round = holder.CreateRoundRectStrategy(10, 12);
    EXPECT_NE(dynamic_cast<HtmlWindowRoundRectStrategy*>(round.get()), nullptr);
    EXPECT_NE(round, holder.CreateRoundRectStrategy(10, 12));

    boost::shared_ptr<IHtmlLocalizer> htmlLocalizer = holder.CreateHtmlLocalizer();
    EXPECT_NE(dynamic_cast<HtmlLocalizer*>(htmlLocalizer.get()), nullptr);
    EXPECT_NE(htmlLocalizer, holder.CreateHtmlLocalizer());

    boost::shared_ptr<ILocalizer> localizer = holder.CreateLocalizer();
    ASSERT_NE(dynamic_cast<Localizer*>(localizer.get()), nullptr);
    // A localizer from the holder starts with no storage attached.
    EXPECT_FALSE(localizer->HasStorage());
    EXPECT_NE(localizer, holder.CreateLocalizer());
}

TEST(ViewHolderTest, PlacementStrategyForAFile)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id in the folder name keeps parallel test processes apart. The file sits two
    // levels down, so the check below shows that making the strategy creates the missing folders.
    const std::filesystem::path folder =
        std::filesystem::path(temp) / ("velk-holder-" + std::to_string(GetCurrentProcessId()));
    const std::filesystem::path file = folder / L"nested" / L"placement.bin";

    HtmlViewHolder holder;
    boost::shared_ptr<IHtmlViewStrategy> strategy = holder.CreateWindowPlacementStrategy(file.wstring());
    auto* placement = dynamic_cast<HtmlWindowPlacementStrategy*>(strategy.get());
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->GetPath(), file.wstring());
    // The folders exist right after the strategy is made, before anything is written to the file.
    EXPECT_TRUE(std::filesystem::is_directory(file.parent_path()));
    EXPECT_NE(strategy, holder.CreateWindowPlacementStrategy(file.wstring()));

    // Errors from the cleanup are ignored, so a leftover folder cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
