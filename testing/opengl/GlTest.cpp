// GlTest: the OpenGL test fixture and the test environment that ends the shared context.
#include "testing/opengl/GlTest.h"

#include "platform/opengl/GlGxBackend.h"
#include "testing/opengl/GlContext.h"

#include <cstdlib>
#include <cstring>

namespace {

GlContext* g_context = nullptr;

class GlContextEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        delete g_context;
        g_context = nullptr;
    }
};

// Registered with the test program of every executable that links this fixture, so the context
// and its Xvfb end before the leak check runs.
::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GlContextEnvironment());

}  // namespace

bool GlTestsSkipped()
{
    const char* v = std::getenv("KALDO_GL_TESTS");
    return v && std::strcmp(v, "skip") == 0;
}

GlContext* GlTestContext(std::string& error)
{
    if (!g_context) g_context = new GlContext(false);
    if (!g_context->Start()) {
        error = g_context->Error();
        return nullptr;
    }
    return g_context;
}

void GlTest::SetUp()
{
    (void)kEnvironment;
    if (GlTestsSkipped()) GTEST_SKIP() << "KALDO_GL_TESTS=skip";
    std::string error;
    ASSERT_NE(GlTestContext(error), nullptr) << error;
    while (glGetError() != GL_NO_ERROR) {}
    m_previous = SetGxBackend(&GlGxBackend());
    m_ready = true;
}

void GlTest::TearDown()
{
    if (!m_ready) return;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SetGxBackend(m_previous);
}
