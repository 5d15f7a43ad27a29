/*
 * Checks, with no host started, that LibVersion returns exactly 0x4E203200.
 */
#include <gtest/gtest.h>

#include "hosts/max/MaxMain.h"

TEST(MaxEntry, VersionWord) { EXPECT_EQ(LibVersion(), 0x4E203200ul); }
