// What the start-up, controller and page tests share: PageWnd, a main window without a system
// window (registered under "window.kaldo", with its root widget), and PageTest, the fixture with
// the class and gate-cell tables, the window, an Installer over it and the widgets as text.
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

class PageWnd : public WndGx {
public:
    PageWnd() : WndGx(HddGateKey(kMainWindowPath)) {}
    void SwapBuffers() override {}
    void SetSize(int w, int h) override { m_w = w, m_h = h; }
    void SetPosition(int, int) override {}
    void SetBox(const BBox2D<int, false>&) override {}
    void MoveToSafePosition() override {}
    void SetTitle(const char*) override {}
    void SetCursorArrow() override {}
    void SetCursorSizingHorizontal() override {}
    void SetCursorSizingVertical() override {}
    void SetCursorText(const DynamicString<char>&, const FontGx&) override {}
    void MakeCurrent() override {}
    void ReleaseCurrent() override {}
    void ProcessSystemEvents() override {}
    bool GetNeedClose() const override { return m_close; }
    void SetNeedClose(bool close) override { m_close = close; }
    void GetSize(int& w, int& h) const override { w = m_w, h = m_h; }
    void GetPos(int& x, int& y) const override { x = 100, y = 100; }
    void GetBox(BBox2D<int, false>& box) const override
    {
        box = BBox2D<int, false>();
        box.min = Vec2<int>(100, 100);
        box.max = Vec2<int>(100 + m_w, 100 + m_h);
    }
    DynamicString<char> GetTitle() const override { return DynamicString<char>(""); }

    bool m_close = false;
    int m_w = 800, m_h = 600;
};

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
