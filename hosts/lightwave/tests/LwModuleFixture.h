// The statically linked adapter started for one test: a temporary HOME (Shutdown saves the
// language choice there), Startup, and Shutdown afterwards; the host's global function cleared
// around it.
#pragma once

#include <gtest/gtest.h>

#include "core/foundation/Language.h"
#include "hosts/lightwave/startup.h"
#include "testing/host/TestSysIO.h"

// The global function globalm asks now (read by installing it again).
inline GlobalFunc CurrentGlobalFunc()
{
    GlobalFunc f = SetGlobalFunc(nullptr);
    SetGlobalFunc(f);
    return f;
}

class LwModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGlobalFunc(nullptr);
        m_value = Startup();
    }
    void TearDown() override
    {
        Shutdown(m_value);
        SetGlobalFunc(nullptr);
    }

    TempHome m_home;
    void* m_value = nullptr;
};
