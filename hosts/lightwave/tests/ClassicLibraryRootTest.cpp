// The library root of the classic library tools: a terminated copy at one address, taken again
// after each activation's options load.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"

TEST_F(LwModuleTest, TheClassicLibraryRootIsATerminatedCopyAtOneAddress)
{
    ASSERT_NE(options.Obj(), nullptr);
    const char* at = ClassicLibraryRoot();
    ASSERT_TRUE(options->SetLibraryFolder("/presets/one"));
    EXPECT_EQ(RefreshClassicLibraryRoot(), at);
    EXPECT_STREQ(at, "/presets/one");
    // A folder filling the whole field still ends in a terminator.
    const std::string longest(OPTIONS::kLibraryFolderBytes, 'a');
    options->SetLibraryFolder(longest.c_str());
    RefreshClassicLibraryRoot();
    EXPECT_LE(std::strlen(at), std::size_t(OPTIONS::kLibraryFolderBytes));
    ASSERT_TRUE(options->SetLibraryFolder("/presets/two"));
    RefreshClassicLibraryRoot();
    EXPECT_EQ(ClassicLibraryRoot(), at);
    EXPECT_STREQ(at, "/presets/two");
}
