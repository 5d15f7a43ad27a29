// The shared main of the 3ds Max adapter's tests: the sanitizers' options and GoogleTest with no
// test host (sys holds the module's own MaxSysIO), and a fresh Win32 sandbox that the module
// copies loaded by MaxHost share (MaxTestSandbox).
#pragma once

#include <string>

int KaldoTestMain(int argc, char** argv, void (*layerSetUp)());
// The sandbox root (POSIX path) made by the main; removed when the tests end.
const std::string& MaxTestSandbox();
