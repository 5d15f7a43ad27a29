// The fixture of the OpenGL tests: one hidden context per test process (GlContext), started by
// the first test that needs it and ended with the process's test environment; the OpenGL backend
// installed for each test. No display fails the test; only KALDO_GL_TESTS=skip skips it.
// Each test must leave glGetError clear (checked on leaving).
#pragma once

#include <gtest/gtest.h>

#include "core/gx/GxBackend.h"
#include "platform/opengl/GlHeaders.h"

class GlContext;

// True when KALDO_GL_TESTS=skip.
bool GlTestsSkipped();
// The process's context, started on first use; null with the reason in error.
GlContext* GlTestContext(std::string& error);

class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    const s_GxBackend* m_previous = nullptr;
    bool m_ready = false;
};
