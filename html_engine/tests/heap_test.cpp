// The element changes and the heap. A change that runs out of memory part way throws and leaves nothing
// it allocated behind once the tree it worked on is released (no node held by a reference nobody owns);
// a node taken out by the host while a change tells of its nodes is not used after it is freed.
//
// This program replaces the heap's operator new and delete: while a case runs, each block allocated is
// noted until it is freed, and the allocation of a chosen number fails as an exhausted heap does. A block
// freed is overwritten and never given out again, so that a use after free reads no pointer that works.
#include "html_engine/engine.h"
#include "html_engine/tests/test_page.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

struct HeapWatch
{
    bool watching = false;
    size_t made = 0;    // allocations asked for since watching began
    size_t failAt = 0;  // the number of the one that fails
    bool failed = false;
    void* live[4096] = {};  // the blocks allocated while watching and not freed yet
    size_t liveCount = 0;
    bool overflowed = false;
};

// Global because operator new has no other way to reach it.
HeapWatch heap;

void Note(void* block)
{
    if (heap.liveCount == sizeof(heap.live) / sizeof(heap.live[0]))
        heap.overflowed = true;
    else
        heap.live[heap.liveCount++] = block;
}

void Forget(void* block)
{
    for (size_t i = 0; i < heap.liveCount; ++i)
        if (heap.live[i] == block)
        {
            heap.live[i] = heap.live[--heap.liveCount];
            return;
        }
}

}  // namespace

void* operator new(std::size_t size)
{
    if (heap.watching && heap.made++ == heap.failAt)
    {
        heap.failed = true;
        throw std::bad_alloc();
    }
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    if (heap.watching)
        Note(block);
    return block;
}

void operator delete(void* block) noexcept
{
    if (!block)
        return;
    if (heap.watching)
        Forget(block);
    std::memset(block, 0xEE, _msize(block));  // and kept: the program is short
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

// A tree made for each run: <div><p>old</p><i>next</i></div>, the change made on the p.
struct Tree
{
    HELEMENT parent = nullptr;
    HELEMENT target = nullptr;
};

Tree MakeTree()
{
    Tree tree;
    EngineCreateElement("div", nullptr, &tree.parent);
    const std::string html = "<p>old</p><i>next</i>";
    EngineSetElementHtml(tree.parent, reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()),
                         ENGINE_SIH_REPLACE_CONTENT);
    EngineGetNthChild(tree.parent, 0, &tree.target);
    return tree;
}

void ReleaseTree(const Tree& tree)
{
    EngineElementRelease(tree.target);
    EngineElementRelease(tree.parent);
}

// A fragment with elements, text, references, the shorthands, raw text and a void element.
const std::string kFragment =
    "<b class=x title='a &amp; b'>one</b> two &lt; <i .c #d>three<u>four</u></i><style>p { }</style><br>";

void SetHtml(const Tree& tree, UINT position)
{
    EngineSetElementHtml(tree.target, reinterpret_cast<const BYTE*>(kFragment.data()), UINT(kFragment.size()),
                         position);
}

BOOL CALLBACK CountFound(HELEMENT, LPVOID found)
{
    ++*static_cast<int*>(found);
    return FALSE;
}

// An element handle of the test's own, released however the change ends.
struct Held
{
    HELEMENT element = nullptr;
    ~Held()
    {
        if (element)
            EngineElementRelease(element);
    }
};

struct Change
{
    const char* name;
    std::function<void(const Tree&)> make;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

class HeapExhaustion : public ::testing::TestWithParam<Change>
{
};

void StartWatching(size_t failAt)
{
    heap = HeapWatch();
    heap.failAt = failAt;
    heap.watching = true;
}

TEST_P(HeapExhaustion, LeavesNothingAllocatedBehind)
{
    const Change& change = GetParam();
    {
        // The first run makes what lives to the end (the names of tags and attributes).
        const Tree tree = MakeTree();
        change.make(tree);
        ReleaseTree(tree);
    }
    // The tree is made while watching too: a reference left on one of its nodes keeps its blocks.
    StartWatching(SIZE_MAX);
    ReleaseTree(MakeTree());
    heap.watching = false;
    const size_t treeAllocations = heap.made;

    size_t failAt = 0;
    std::vector<size_t> leaking;  // the allocations of the change whose failure left blocks behind
    for (;; ++failAt)
    {
        ASSERT_LT(failAt, 10000u) << change.name << ": the change never completes";
        StartWatching(treeAllocations + failAt);
        const Tree tree = MakeTree();
        try
        {
            change.make(tree);
        }
        catch (const std::bad_alloc&)
        {
        }
        heap.failAt = SIZE_MAX;
        ReleaseTree(tree);
        heap.watching = false;
        ASSERT_FALSE(heap.overflowed) << change.name;
        if (heap.liveCount != 0)
            leaking.push_back(failAt);
        if (!heap.failed)
            break;  // the change ran to its end: each of its allocations has failed once
    }
    EXPECT_GT(failAt, 2u) << change.name << ": the change allocates";
    EXPECT_TRUE(leaking.empty()) << change.name << ": blocks left behind when allocation " << leaking.front()
                                 << " of the change failed (" << leaking.size() << " of its " << failAt
                                 << " allocations)";
}

INSTANTIATE_TEST_SUITE_P(
    ElementChanges, HeapExhaustion,
    ::testing::Values(
        Change{"html replacing the content", [](const Tree& t) { SetHtml(t, ENGINE_SIH_REPLACE_CONTENT); }},
        Change{"html inserted at the start", [](const Tree& t) { SetHtml(t, ENGINE_SIH_INSERT_AT_START); }},
        Change{"html appended", [](const Tree& t) { SetHtml(t, ENGINE_SIH_APPEND_AFTER_LAST); }},
        Change{"html replacing the element", [](const Tree& t) { SetHtml(t, ENGINE_SOH_REPLACE); }},
        Change{"html inserted before", [](const Tree& t) { SetHtml(t, ENGINE_SOH_INSERT_BEFORE); }},
        Change{"html inserted after", [](const Tree& t) { SetHtml(t, ENGINE_SOH_INSERT_AFTER); }},
        Change{"text set", [](const Tree& t) { EngineSetElementText(t.target, L"new text", 8); }},
        Change{"element made with text and inserted",
               [](const Tree& t) {
                   Held made;
                   EngineCreateElement("span", L"made", &made.element);
                   EngineInsertElement(made.element, t.parent, 1);
               }},
        Change{"elements selected",
               [](const Tree& t) {
                   int found = 0;
                   EngineSelectElements(t.parent, "p, i, div", CountFound, &found);
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return "case" + std::to_string(info.index); });

BOOL CALLBACK TakeOut(HELEMENT element, LPVOID)
{
    EngineDetachElement(element);
    return FALSE;
}

// The host takes a node of a fragment out of the page (its last reference) while the engine requests the
// image of a node before it.
LRESULT CALLBACK TakeOutWhenRequested(UINT, WPARAM, LPARAM record, LPVOID)
{
    auto* load = reinterpret_cast<EngineLoadDataRecord*>(record);
    if (load->header.code != ENGINE_LOAD_DATA)
        return 0;
    HELEMENT root = nullptr;
    EngineRootElement(load->header.hwndFrom, &root);
    EngineSelectElements(root, "#taken", TakeOut, nullptr);
    EngineElementRelease(root);
    EngineDataReady(load->header.hwndFrom, load->uri, nullptr, 0);
    return 0;
}

TEST(FreedNodes, AFragmentNodeTakenOutWhileAnImageIsRequestedIsNotUsedAfterwards)
{
    html_engine_test::TestPage page;
    page.Load("<div id=list></div>");
    HELEMENT list = page.Find("#list");
    ASSERT_NE(list, nullptr);
    EngineSetNotificationCallback(page.Window(), TakeOutWhenRequested, nullptr);
    const std::string html = "<img src=a.png><p id=taken>x</p><p id=kept>y</p>";
    EXPECT_EQ(EngineSetElementHtml(list, reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()),
                                   ENGINE_SIH_APPEND_AFTER_LAST),
              ENGINE_OK);
    EXPECT_EQ(page.Html(list), L"<img src=\"a.png\" /><p id=\"kept\">y</p>");
}

}  // namespace
