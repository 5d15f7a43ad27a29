// InstallFuzzHost: the test host, a temporary HOME and the log sent to /dev/null for fuzz targets.
#include "testing/host/FuzzHost.h"

#include "core/foundation/Log.h"
#include "testing/host/TestMain.h"
#include "testing/host/TestSysIO.h"

void InstallFuzzHost()
{
    static TempHome home;
    InstallTestHost();
    g_log_path.SetString("/dev/null");
}
