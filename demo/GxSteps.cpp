// The toolkit's demo step: raw input, a split row laid out and drawn, the fonts.
#include "demo/DemoSteps.h"

#include <cstdio>

#include "core/cell/requests/MessageCell.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiSplitter.h"
#include "core/gx/WndEvent.h"
#include "testing/gx/RecGx.h"

namespace {

// Plays raw mouse input into a window on the recording backend, splits and draws a row, and
// measures a text in two fonts. The class and gate tables are set up first, and the window lives
// in an inner block so that it is gone before they are emptied. Failed checks are collected and do
// not end the step, so the tables are emptied in that case too. EventName merely labels the
// recorded events for printing.
const char* EventName(int kind)
{
    switch (kind) {
        case WndEvent_LeftDown:
            return "left down";
        case WndEvent_LeftUp:
            return "left up";
        case WndEvent_DoubleClick:
            return "double click";
        default:
            return "other";
    }
}

}  // namespace

// A window of the toolkit on the recording backend: a root with a titled row split into three
// boxes, one frame (events, layout, drawing), and the built-in fonts measuring a text.
bool ToolkitStep()
{
    Title("toolkit: window, layout and fonts (recording backend)");
    Cell::StartCellTable();
    RegisterAllCells();
    GCell::s_gcelltable.Start(64);
    // Declared outside the inner block, so the backend outlives the window.
    RecGxBackend backend;
    bool ok = true;
    {
        RecWndGx window;
        window.Create(Vec2<int>(100, 100), Vec2<int>(300, 200), true, "Kaldo");
        UiRoot* root = new UiRoot();
        window.ConnectAdd(root);
        window.ProcessIni();
        UiBox* row = new UiBox(UiBox::kHorizontal, e_UiBoxSize(e_UiBoxSize::Fill));
        row->TitleM()->ValueM().SetString("Row");
        root->ConnectAdd(row);
        row->Processing(UiBox_SplitTo3_Msg());
        // The last field is the time in seconds. The second press comes 0.2 s after the first at
        // the same place, and so counts as a double click.
        const RecWndGx::Raw script[] = {{RecWndGx::Raw::Press, 0, 10, 10, 0.0},
                                        {RecWndGx::Raw::Release, 0, 10, 10, 0.1},
                                        {RecWndGx::Raw::Press, 0, 10, 10, 0.2}};
        window.Play(script, 3);
        std::printf("raw press, release, press 0.2 s later: events");
        for (int k : window.played) std::printf(" \"%s\"", EventName(k));
        std::printf("\n");
        // Layout and drawing happen in this call, so the boxes and the draw list are read only
        // after it.
        window.Frame();
        std::printf("row of 300 px under a 25 px title strip, split into three boxes with two splitters between:\n ");
        for (int i = 0; i < row->ChildCount(); ++i) {
            const UiBox* child = static_cast<UiBox*>(row->ChildAt(i));
            const FltBox2* b = child->BoxC();
            // The splitters are children of the row like the boxes, so the class key tells them
            // apart.
            const bool splitter = child->ShortKey() == UiSplitter::kShortKey;
            std::printf(" %s x %g..%g", splitter ? "splitter" : "box", b->min.x, b->max.x);
        }
        const RecDrawGx* list = static_cast<RecDrawGx*>(root->m_draw_list.Obj());
        // Calling back() on an empty list is undefined, so a frame without any screen is printed
        // as 0 meshes.
        std::printf("\n  frame drawn: %zu meshes into a %d x %d viewport, %d swap\n",
                    list->screens.empty() ? size_t(0) : list->screens.back().entries.size(), root->m_viewport->m_size.x,
                    root->m_viewport->m_size.y, window.swaps);
        ok = Check(window.played == std::vector<int>({WndEvent_LeftDown, WndEvent_LeftUp, WndEvent_DoubleClick}),
                   "double click") &&
             ok;
        // Three boxes with a splitter between neighbours make 3 + 2 = 5 children, and a single
        // frame must swap once.
        ok = Check(row->ChildCount() == 5 && window.swaps == 1, "split and drawn") && ok;
        int w = 0, h = 0, wb = 0, hb = 0;
        root->m_font_normal->GetTextExtent("Kaldo toolkit", &w, &h, -1);
        root->m_font_bold->GetTextExtent("Kaldo toolkit", &wb, &hb, -1);
        std::printf("\"Kaldo toolkit\": %d x %d px regular, %d x %d px bold\n", w, h, wb, hb);
        // The heights are fixed values, while the widths need only be positive and larger in bold.
        ok = Check(h == 18 && hb == 21 && w > 0 && wb > w, "font metrics") && ok;
    }
    GCell::s_gcelltable.Empty();
    Cell::EmptyCellTable();
    return ok;
}
