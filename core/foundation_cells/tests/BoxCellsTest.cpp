/*
 * Checks that box cells work as registered cells without a payload and still as ordinary boxes.
 * The first test goes from class name to key to factory and looks at the starting state; the
 * second exports, imports, copies and compares cells, then applies the rectangle operations.
 * CreateByKey depends on the class registration done once for the whole executable.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/foundation/Crc.h"
#include "core/foundation_cells/BoxCells.h"

TEST(BoxCellsTest, KeysAndFactories)
{
    EXPECT_EQ(IntBox::kShortKey, 0xBFE95C91DDD2493FULL);
    const struct {
        const char* name;
        unsigned long long key;
    } cases[] = {{"IntBox", IntBox::kShortKey},   {"DblBox", DblBox::kShortKey},   {"FltBox", FltBox::kShortKey},
                 {"IntBox2", IntBox2::kShortKey}, {"DblBox2", DblBox2::kShortKey}, {"FltBox2", FltBox2::kShortKey}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.key, Crc64OfName(c.name));
        std::unique_ptr<Cell> cell(Cell::CreateByKey(c.key));
        ASSERT_TRUE(cell) << c.name;
        EXPECT_STREQ(cell->FullKey(), c.name);
        EXPECT_EQ(cell->BaseShortKey(), 0x002531B29CE02FC7ULL);
    }
    std::unique_ptr<Cell> d(DblBox::Create());
    auto* box = static_cast<DblBox*>(d.get());
    EXPECT_FALSE(box->set);
    EXPECT_EQ(box->min, Vec3<double>(0, 0, 0));
    EXPECT_EQ(box->max, Vec3<double>(0, 0, 0));
    // The 2D cells named Int and Dbl hold float coordinates.
    static_assert(std::is_same_v<decltype(IntBox2::min), Vec2<float>>);
    static_assert(std::is_same_v<decltype(DblBox2::min), Vec2<float>>);
}

TEST(BoxCellsTest, CellOperationsCarryNoCoordinates)
{
    DblBox a, b;
    a.Set2Pnt(Vec3<double>(1, 2, 3), Vec3<double>(4, 5, 6));
    MemBlock block;
    MemBlockWriter w(block);
    EXPECT_TRUE(a.Export(w, false));
    // Nothing was written, so the import below succeeds on an empty block and b stays unset.
    EXPECT_EQ(block.ContentSize(), 0u);
    MemBlockReader r(block);
    EXPECT_TRUE(b.Import(r, 5.51, nullptr));
    EXPECT_FALSE(b.set);
    b.Copy(a);
    EXPECT_FALSE(b.set);
    // The cells are equal although only a holds a box; f differs from a by its class alone.
    EXPECT_TRUE(a == b);
    FltBox f;
    EXPECT_FALSE(a == f);

    // Still a box: the widget rectangle operations work on the cell.
    FltBox2 r1, r2;
    r1.Set2Pnt(Vec2<float>(0, 0), Vec2<float>(2, 2));
    r2.Set2Pnt(Vec2<float>(1, 1), Vec2<float>(3, 3));
    EXPECT_TRUE(r1.IsBoxOverlap(r2, 0.0f));
    // Intersects in place: the larger minimum (1, 1) and the smaller maximum (2, 2) remain in r1.
    r1.IntBBox(r2);
    EXPECT_EQ(r1.min, Vec2<float>(1, 1));
    EXPECT_EQ(r1.max, Vec2<float>(2, 2));
}
