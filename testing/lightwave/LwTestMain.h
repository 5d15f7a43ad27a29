// The shared main of the LightWave adapter's tests: the sanitizers' options and GoogleTest, with
// no test host, so sys holds the module's own LwSysIO (the generated main calls it through
// TEST_MAIN).
#pragma once

int KaldoTestMain(int argc, char** argv, void (*layerSetUp)());
