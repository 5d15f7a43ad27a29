// The shared main of the setup variant's test executables: installs the setup host, then runs
// the tests (the generated main calls it through TEST_MAIN).
#pragma once

int KaldoTestMain(int argc, char** argv, void (*layerSetUp)());
