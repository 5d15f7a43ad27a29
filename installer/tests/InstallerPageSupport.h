// What the start-up, controller and page tests share: PageTest, the fixture with the class and
// gate-cell tables, a PageWnd with its root widget, an Installer over it and the widgets as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/gx/UiButton.h"
#include "core/gx/UiRoot.h"
#include "core/gx/UiScrollView.h"
#include "core/gx/UiText.h"
#include "core/gx/WndGx.h"
#include "installer/InstallerCells.h"
#include "installer/tests/PageWnd.h"

// Threads started in place: a search or an install has ended when its start returns.
inline bool RunInPlace(BThread& thread) { return thread.StartDebug(); }

class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cell::StartCellTable();
        RegisterAllCells();
        GCell::s_gcelltable.Start(64);
        window = new PageWnd();
        window->ConnectAdd(new UiRoot());
        window->ProcessIni();
        installer = new Installer(HddGateKey());
        m_starter = Installer::SetThreadStarter(&RunInPlace);
    }
    void TearDown() override
    {
        Installer::SetThreadStarter(m_starter);
        GCell::s_gcelltable.Empty();
        Cell::EmptyCellTable();
    }

    // Lays the widgets out in the window's 800 x 600 (what a frame of the window does first).
    void Layout()
    {
        if (UiRoot* root = window->UiRootM()) {
            window->ProcessIni();
            root->Refresh();
        }
    }

    // Every text and button under the root in tree order: "T:" texts (with "!" when red, "#"
    // when a title), "B:" buttons with their caption.
    static void Collect(const HCell& cell, std::vector<std::string>& out)
    {
        if (const UiText* t = dynamic_cast<const UiText*>(&cell))
            out.push_back(std::string("T") + (t->Type() == UiText::Type_Red ? "!" : "") + (t->IsTitle() ? "#" : "") +
                          ":" + t->Text());
        else if (const UiButton* b = dynamic_cast<const UiButton*>(&cell))
            out.push_back(std::string("B:") + b->ButtonTitle());
        for (int i = 0; i < cell.ChildCount(); ++i) Collect(*cell.ChildAt(i), out);
    }
    std::vector<std::string> Widgets() const
    {
        std::vector<std::string> out;
        if (UiRoot* root = window->UiRootM()) Collect(*root, out);
        return out;
    }
    // The first button with caption, null when there is none.
    static UiButton* FindButton(HCell& cell, const std::string& caption)
    {
        if (UiButton* b = dynamic_cast<UiButton*>(&cell))
            if (caption == b->ButtonTitle()) return b;
        for (int i = 0; i < cell.ChildCount(); ++i)
            if (UiButton* b = FindButton(*cell.ChildAt(i), caption)) return b;
        return nullptr;
    }
    UiButton* Button(const std::string& caption) const { return FindButton(*window->UiRootM(), caption); }
    // The function cell the button sends on release, run through its script.
    static Cell* Sent(const UiButton& b)
    {
        ScriptCell* script = b.Script(UiButton::kButtonUpScript);
        if (!script) return nullptr;
        SObject<Cell> result = script->ExeSM();
        return result.ExcludeObj();
    }
    // Releases the button: its script's result goes to the cells linked to its tag.
    void Release(const std::string& caption)
    {
        UiButton* b = Button(caption);
        ASSERT_NE(b, nullptr) << caption;
        b->PressButton(false);
    }
    // Two frames: the page made by a function is built.
    void Frames(int n = 1)
    {
        for (int i = 0; i < n; ++i) GCell::s_gcelltable.FrameAll();
    }

    PageWnd* window = nullptr;
    Installer* installer = nullptr;

private:
    Installer::ThreadStarter m_starter = nullptr;
};
