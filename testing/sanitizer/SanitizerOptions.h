#pragma once
// The sanitizers' options of the test executables, compiled in so that a test behaves the same
// run by CTest or by hand.

// Called by each test main so that the linker keeps the options (the runtimes ask for them
// through weak hooks, which alone would not pull them from the archive). Does nothing.
void KeepSanitizerOptions();
