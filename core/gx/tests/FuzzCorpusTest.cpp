// Writes the seed corpora of the toolkit's fuzz targets from the toolkit tests' own fixtures when
// KALDO_FUZZ_CORPUS names the source tree (KALDO_FUZZ_CORPUS=$PWD
// ./build/test/core/gx/gx_tests --gtest_filter='FuzzCorpus.*'); skipped otherwise.
#include "core/gx/FontGx.h"
#include "core/gx/UiButton.h"
#include "core/gx/UiEdit.h"
#include "core/gx/UiGrid.h"
#include "core/gx/UiScrollView.h"
#include "core/gx/UiText.h"
#include "core/gx/fuzz/WindowFuzzInput.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/host/TestSysIO.h"

#include "FontBlobs.h"
#include "GxFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = SeedBytes;

// Sets the corpus folder of this toolkit for the shared fixture, which supplies Write and
// WriteWithDamage, and adds a helper for seeds that need a leading byte.
class FuzzCorpus : public FuzzCorpusFixture<GxTest> {
protected:
    FuzzCorpus() : FuzzCorpusFixture("core/gx/fuzz/corpus/") {}
    // Puts one byte ahead of the input. The WindowRecordFuzz seeds use it to tell two kinds apart:
    // 0 comes before a bare window record, 1 before a whole window file.
    static Bytes Prefixed(unsigned char first, const Bytes& rest)
    {
        Bytes out{first};
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }
};

}  // namespace

// The built seeds of versions 5 and 6 use a 40 x 10 atlas. Standard() reaches x 35 and y 9 and
// still fits, while encoding 0 takes 1600 bytes of pixels instead of the 4096 of a 64 x 16 atlas.
TEST_F(FuzzCorpus, FontBlobs)
{
    Write("FontGxFuzz", "builtin-10", Bytes(FontGxArial10Data, FontGxArial10Data + FontGxArial10Size));
    Write("FontGxFuzz", "builtin-12b", Bytes(FontGxArial12bData, FontGxArial12bData + FontGxArial12bSize));
    for (int version : {5, 6})
        for (int encoding : {0, 1, 2, 3})
            Write("FontGxFuzz", "v" + std::to_string(version) + "-encoding" + std::to_string(encoding),
                  Blob56(version, Standard(), encoding, 40, 10));
    for (int version : {3, 4})
        for (bool argb : {false, true})
            WriteWithDamage("FontGxFuzz", "v" + std::to_string(version) + (argb ? "-argb" : "-alpha"),
                            Blob34(version, argb));
    WriteWithDamage("FontGxFuzz", "v6-small", Blob56(6, Standard(), 1, 40, 10));
    // The header and pixels are well formed but the glyph count is 0, which FontGx refuses, so
    // this seed covers a late refusal.
    Write("FontGxFuzz", "v6-no-glyph", Blob56(6, {}, 1, 40, 10));
}

TEST_F(FuzzCorpus, WindowRecordsAndFiles)
{
    RecWndGx source;
    source.pos = Vec2<int>(100, -7);
    source.size = Vec2<int>(800, 600);
    source.title.SetString("K\xC3\xA9");
    MemBlock block;
    {
        // The inner scope ends the writer's life before the block is read.
        MemBlockWriter w(block);
        ASSERT_TRUE(source.Export(w, false));
    }
    WriteWithDamage("WindowRecordFuzz", "record", Prefixed(0, BlockBytes(block)), 1);
    // Just the leading byte with no record behind it.
    Write("WindowRecordFuzz", "record-empty", Bytes{0});

    TempHome home;
    const std::string path = home / "window.kaldo";
    RecWndGx* saved = MakeWindow(320, 240, path.c_str(), 5, 6);
    saved->title.SetString("Panel");
    saved->UiRootM()->ConnectAdd(new UiBox());
    // The window was made with this path, and the export writes its file there, so it has to come
    // before ReadTestFile.
    ASSERT_TRUE(saved->ExportHiearchyChunks(false));
    const std::string file = ReadTestFile(path);
    WriteWithDamage("WindowRecordFuzz", "file", Prefixed(1, Bytes(file.begin(), file.end())), 1);
    Write("WindowRecordFuzz", "file-empty", Bytes{1});
}

// Window files of a few widget trees, each with the events that use it: pointing, clicking,
// dragging, typing and scrolling.
TEST_F(FuzzCorpus, WindowFilesWithEvents)
{
    using window_fuzz::EncodeEvent;
    using window_fuzz::KeyByte;
    TempHome home;
    const std::string path = home / "window.kaldo";
    // The window file of the tree `build` makes in a w x h window, followed by the events.
    auto seed = [&](const char* name, int w, int h, void (*build)(UiRoot&), const Bytes& events) {
        // The cell table is static and outlives each call, so it is emptied and started again
        // before the next window is built.
        GCell::s_gcelltable.Empty();
        GCell::s_gcelltable.Start(64);
        RecWndGx* window = MakeWindow(w, h, path.c_str(), 40, 30);
        build(*window->UiRootM());
        // One frame runs before the export, so the file holds the tree as it stands after that
        // frame, not as it was just built.
        window->Frame();
        // A failed ASSERT leaves only this lambda, so the remaining trees are still tried.
        ASSERT_TRUE(window->ExportHiearchyChunks(false)) << name;
        const std::string file = ReadTestFile(path);
        Bytes bytes(file.begin(), file.end());
        // The events follow the file directly, with no length or separator between them.
        bytes.insert(bytes.end(), events.begin(), events.end());
        WriteWithDamage("WindowFramesFuzz", name, bytes);
    };

    // The points are tied to the tree built below: y 280 is meant for the first row with the
    // button and y 250 for the edit row under it. A change to the rows or to the 240 x 300 window
    // means new points here.
    Bytes panel;
    for (int x : {10, 60, 110}) EncodeEvent(panel, WndEvent_Move, x, 280);
    EncodeEvent(panel, WndEvent_LeftDown, 60, 280);
    EncodeEvent(panel, WndEvent_LeftUp, 60, 280);
    EncodeEvent(panel, WndEvent_LeftDown, 150, 250);  // into the edit
    for (char c : {'k', 'a', 'l'}) EncodeEvent(panel, WndEvent_Char, 150, 250, c);
    // 259 and 263 are too large for one byte, so these key codes go through KeyByte.
    EncodeEvent(panel, WndEvent_KeyDown, 150, 250, KeyByte(259));  // backspace
    EncodeEvent(panel, WndEvent_KeyDown, 150, 250, KeyByte(263));  // left
    EncodeEvent(panel, WndEvent_Scroll, 100, 100, 0xFF);
    // Start, drag and drop form one gesture and must stay in this order.
    EncodeEvent(panel, WndEvent_LeftDragStart, 20, 150);
    EncodeEvent(panel, WndEvent_LeftDrag, 30, 120);
    EncodeEvent(panel, WndEvent_LeftDrop, 30, 120, 1);
    seed(
        "panel", 240, 300,
        [](UiRoot& root) {
            UiBox* row = new UiBox(UiBox::kHorizontal, e_UiBoxSize(e_UiBoxSize::Row));
            root.ConnectAdd(row);
            row->ConnectAdd(
                new UiButton("Press", e_UiBoxSize(e_UiBoxSize::Fill), 0, FontAlign_Centre, FontAlign_Middle));
            row->ConnectAdd(
                new UiText("Label", e_UiBoxSize(e_UiBoxSize::Fill), FontAlign_Left, FontAlign_Middle, false));
            UiBox* edits = new UiBox(UiBox::kHorizontal, e_UiBoxSize(e_UiBoxSize::Row));
            root.ConnectAdd(edits);
            edits->ConnectAdd(new UiEdit(e_UiBoxSize(e_UiBoxSize::Fill), fc_UiEditStyle(0u)));
            UiBox* content = new UiBox(UiBox::kVertical, e_UiBoxSize(e_UiBoxSize::Fill));
            for (int i = 0; i < 12; ++i)
                content->ConnectAdd(
                    new UiText("Row", e_UiBoxSize(e_UiBoxSize::Row), FontAlign_Left, FontAlign_Middle, i == 0));
            // The content box is filled first and then handed over together with root, instead of
            // being connected with ConnectAdd here.
            UiScrollView::CreateWithControls(e_UiBoxSize(e_UiBoxSize::Fill), root, *content);
            root.EnableBoxTitle();
        },
        panel);

    Bytes grid;
    EncodeEvent(grid, WndEvent_Move, 62, 150);
    for (int i = 0; i < 11; ++i) EncodeEvent(grid, WndEvent_None, 0, 0);  // the highlight fades in
    // Presses where the pointer has rested since the first move, then drags along x only, from 62
    // to 120.
    EncodeEvent(grid, WndEvent_LeftDown, 62, 150);
    EncodeEvent(grid, WndEvent_LeftDrag, 90, 150);
    EncodeEvent(grid, WndEvent_LeftDrag, 120, 150);
    EncodeEvent(grid, WndEvent_LeftUp, 120, 150);
    EncodeEvent(grid, WndEvent_Move, 100, 237);
    seed(
        "grid", 200, 300,
        [](UiRoot& root) {
            UiGrid* g = new UiGrid();
            root.ConnectAdd(g);
            // Seven is prime, so a grid with several rows and columns cannot be filled completely.
            for (int i = 0; i < 7; ++i) g->ConnectAdd(new UiBox());
        },
        grid);

    Bytes split;
    // y 52 is about the middle of the 105 high window, where two equal parts meet. The drag then
    // moves along y only, from 52 to 30.
    EncodeEvent(split, WndEvent_Move, 50, 52);
    EncodeEvent(split, WndEvent_LeftDown, 50, 52);
    EncodeEvent(split, WndEvent_LeftDrag, 50, 30);
    EncodeEvent(split, WndEvent_LeftUp, 50, 30);
    EncodeEvent(split, WndEvent_Leave, 0, 0);
    seed(
        "split", 100, 105, [](UiRoot& root) { root.SplitTo(2); }, split);

    // A root without children and no events: the bytes are the window file alone.
    seed(
        "empty-root", 64, 48, [](UiRoot&) {}, Bytes{});
}
