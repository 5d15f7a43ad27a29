#include <gtest/gtest.h>

#include "core/cell/values/EnumICell.h"
#include "core/cell/values/ValueCells.h"
#include "core/objects/LibOpt.h"

namespace {
template <class C>
C* ItemAt(const HCell& h, int i)
{
    Tag* t = h.TagValueAt(i);
    return t ? dynamic_cast<C*>(t->Value()) : nullptr;
}
}  // namespace

TEST(LibOpt, ALibraryReferenceIsAFileWithATypeAFolderAndAName)
{
    LibOpt lib;
    ASSERT_EQ(lib.TagCount(), 3);
    EXPECT_EQ(ItemAt<EnumICell>(lib, LibOpt::kLType)->Int(), -1);
    EXPECT_FALSE(lib.IsFile());
    struct Case {
        int type;
        const char* dir;
        const char* file;
        bool isFile;
    };
    const Case cases[] = {
        {7, "a", "b", true}, {-1, "a", "b", false}, {7, "", "b", false}, {7, "a", "", false}, {0, "x", "y", true},
    };
    for (const Case& c : cases) {
        ItemAt<EnumICell>(lib, LibOpt::kLType)->IntM() = c.type;
        ItemAt<PathCell>(lib, LibOpt::kDir)->ValueM().SetString(c.dir);
        ItemAt<PathCell>(lib, LibOpt::kFile)->ValueM().SetString(c.file);
        EXPECT_EQ(lib.IsFile(), c.isFile) << c.type << c.dir << c.file;
        lib.DefaultTags();
        EXPECT_EQ(lib.IsFile(), c.isFile) << c.type << c.dir << c.file;
        EXPECT_EQ(ItemAt<EnumICell>(lib, LibOpt::kLType)->Int(), c.type);
    }
    lib.AllocTags();
    EXPECT_EQ(lib.TagCount(), 3);
}

TEST(LibOpt, ItemsAreFoundByTheirExactNames)
{
    int scratch = 0;
    EXPECT_EQ(LibOpt::StatTagFind("File", scratch), 2);
    EXPECT_EQ(LibOpt::StatTagFind("file", scratch), -1);
}
