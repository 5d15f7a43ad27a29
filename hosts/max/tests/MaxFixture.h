// The in-process fixture of the adapter's tests: the module's load routine and its reverse around
// each test, the stand-in's state reset, the plug-in shut down when a test left it initialised.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxScene.h"
#include "standins/max/MaxSim.h"
#include "standins/win32/Win32StandIn.h"
#include "testing/max/MaxTestMain.h"

class MaxModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32_standin::Reset();
        maxsim::Reset();
        MaxLoad();
    }
    void TearDown() override
    {
        if (MaxScene::Get()) LibShutdown();
        MaxUnload();
        win32_standin::Reset();
        maxsim::Reset();
    }

    // A sandbox path: "C/Users/me" is C:\Users\me.
    static std::string At(const std::string& rel) { return MaxTestSandbox() + "/" + rel; }
    static std::string ReadAt(const std::string& rel)
    {
        std::ifstream in(At(rel), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void RemoveUserFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(At("C/Users"), ec);
    }
};
