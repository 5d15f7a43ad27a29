// Fixture of the software backend's tests: the backend installed for the test and helpers that
// read a target's pixels.
#pragma once

#include "core/gx/GxBackend.h"
#include "hosts/c4d/gx/SfDrawGx.h"
#include "hosts/c4d/gx/SfGxBackend.h"
#include "hosts/c4d/gx/SfResourcesGx.h"
#include "testing/cells/CellTableEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

class SfTest : public ::testing::Test {
public:
    SfTest() : m_previous(SetGxBackend(&SfGxBackend())) {}
    ~SfTest() override
    {
        m_guard.reset();
        SetGxBackend(m_previous);
    }

    using Pixels = std::set<std::pair<int, int>>;
    // The (x, y) of every non-zero pixel.
    static Pixels Lit(const unsigned* p, int w, int h)
    {
        Pixels out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (p[y * w + x] != 0) out.insert({x, y});
        return out;
    }
    static Pixels Lit(const SfRenderTargetGx& t) { return Lit(t.Texture()->Pixels(), t.m_width, t.m_height); }
    static SSlave<RenderTargetGx> Handle(RenderTargetGx* t)
    {
        SSlave<RenderTargetGx> h;
        h = t;
        return h;
    }

protected:
    const s_GxBackend* m_previous;
    std::unique_ptr<ClassTableGuard> m_guard = std::make_unique<ClassTableGuard>(false);
};
