// Fixtures of the toolkit tests: the recording backend installed, a clean gate table, and a
// recording window (registered or not) with a root widget.
#pragma once

#include "core/gx/UiRoot.h"
#include "testing/cells/CellTableEnvironment.h"
#include "testing/gx/RecGx.h"

#include <gtest/gtest.h>

class GxTest : public ::testing::Test {
protected:
    ~GxTest() override
    {
        // The gate table owns registered windows; the guard empties it while the backend lives.
        m_guard.reset();
    }

    // A window with client size w x h at (x, y), registered under key when given, with a root.
    RecWndGx* MakeWindow(int w, int h, const char* path = nullptr, int x = 0, int y = 0)
    {
        RecWndGx* window = path ? new RecWndGx(HddGateKey(path)) : new RecWndGx();
        if (!path) m_owned.emplace_back(window);
        window->Create(Vec2<int>(x, y), Vec2<int>(w, h), true, "test");
        window->ConnectAdd(new UiRoot());
        window->ProcessIni();
        return window;
    }
    static RecDrawGx* DrawListOf(UiRoot& root) { return static_cast<RecDrawGx*>(root.m_draw_list.Obj()); }

    RecGxBackend m_backend;
    std::unique_ptr<ClassTableGuard> m_guard = std::make_unique<ClassTableGuard>(false);
    std::vector<std::unique_ptr<RecWndGx>> m_owned;
};
