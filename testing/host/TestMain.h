// The shared main of the test executables: installs the test host, then runs the tests. A layer's
// test support passes its own set-up (the cell layer installs its class table).
#pragma once

// Installs the test host's system services; sys is usable from here on.
void InstallTestHost();

int KaldoTestMain(int argc, char** argv, void (*layerSetUp)());
