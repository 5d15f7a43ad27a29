// InstallLwPlatform on POSIX systems: the foundation's bodies serve as they are.
#include "hosts/lightwave/LwSysIO.h"

void InstallLwPlatform() {}
