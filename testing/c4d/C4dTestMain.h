// The shared main of the Cinema 4D adapter's tests: the sanitizers' options and GoogleTest, with
// no test host, so sys holds the plug-in's own C4dSysIO (the generated main calls it through
// TEST_MAIN).
#pragma once

int KaldoTestMain(int argc, char** argv, void (*layerSetUp)());
