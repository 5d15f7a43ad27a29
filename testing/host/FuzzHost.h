// The host of a fuzz target: the test host, a temporary HOME for the whole run (removed at exit),
// and the diagnostic log sent to /dev/null, so that millions of damaged inputs neither fill the
// user's folder nor spend their time in log files.
#pragma once

void InstallFuzzHost();
