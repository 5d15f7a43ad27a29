// A geometry object's "UV" tag holds the objects layer's UV option cell, made by its class key;
// the record the mesh builders read is filled from it.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/tests/FakeElements.h"
#include "core/foundation/GridArray.h"
#include "core/mesh/Polys.h"
#include "core/mesh/PolysExtrude.h"
#include "core/objects/UVOpt.h"
#include "core/scene/GObj.h"

#include <gtest/gtest.h>

#include <vector>

// Ties the key that GObj holds to the class in the objects layer, so changing one of them alone
// stops the build.
static_assert(GObj::kUVOptKey == UVOpt::kShortKey);

TEST(GObjUV, TheUVTagHoldsAUVOptThatDefaultsWithTheObject)
{
    FakeElements e;
    GObj obj(e);
    UVOpt* uv = dynamic_cast<UVOpt*>(obj.UVCell());
    ASSERT_NE(uv, nullptr);
    // The items the panel rows name by position and class.
    const struct {
        int position;
        const char* name;
        unsigned long long key;
    } items[] = {{UVOpt::kActive, "Active", IntCell::kShortKey},
                 {UVOpt::kRealWorld, "RealWorld", IntCell::kShortKey},
                 {UVOpt::kSizeU, "SizeU", DistCell::kShortKey},
                 {UVOpt::kSizeV, "SizeV", DistCell::kShortKey}};
    // The positions are written out as numbers, so reordering the enum fails here even if the tags
    // move along with it. Position 2 is not among the listed items.
    const int positions[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].position, positions[i]);
        const Tag* t = uv->TagValueAt(items[i].position);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->Name().Text(), items[i].name);
        EXPECT_EQ(t->Value()->ShortKey(), items[i].key);
    }
    // The pointer is kept across DefaultTags: the object's defaults must reach the nested cell and
    // write 1.0 into this same DistCell, not put a new cell in its place.
    DistCell* sizeU = static_cast<DistCell*>(uv->TagValueAt(UVOpt::kSizeU)->Value());
    sizeU->ValueM() = 3.0;
    obj.DefaultTags();
    EXPECT_EQ(sizeU->Value(), 1.0);
}

namespace {

// The six tags set on a cell, then the record filled from it.
st_UV_OPTIONS RecordWith(int active, int realWorld, int mode, double sizeU, double sizeV, double ratio)
{
    UVOpt uv;
    *uv.TagValueAt(UVOpt::kActive)->IntM() = active;
    *uv.TagValueAt(UVOpt::kRealWorld)->IntM() = realWorld;
    *uv.TagValueAt(UVOpt::kStretchMode)->IntM() = mode;
    // The sizes are held in DistCells and the ratio in a DblCell. The static casts do not check
    // this, so they must follow any change of a tag's class.
    static_cast<DistCell*>(uv.TagValueAt(UVOpt::kSizeU)->Value())->ValueM() = sizeU;
    static_cast<DistCell*>(uv.TagValueAt(UVOpt::kSizeV)->Value())->ValueM() = sizeV;
    static_cast<DblCell*>(uv.TagValueAt(UVOpt::kRatio)->Value())->ValueM() = ratio;
    return uv.Record();
}

}  // namespace

TEST(UVOptRecord, TheSixTagsInTheirOrder)
{
    const st_UV_OPTIONS d = UVOpt().Record();
    EXPECT_EQ(d.Active, 0);
    EXPECT_EQ(d.RealWorld, 0);
    EXPECT_EQ(d.StretchMode.Value(), 0);
    EXPECT_EQ(d.SizeU, 1.0);
    EXPECT_EQ(d.SizeV, 1.0);
    EXPECT_EQ(d.Ratio, 1.0);

    // The mode and the three doubles all differ from each other and from the defaults, so two
    // fields filled from each other's tags would fail.
    const st_UV_OPTIONS r = RecordWith(1, 1, 4, 0.5, 2.5, 3.25);
    EXPECT_EQ(r.Active, 1);
    EXPECT_EQ(r.RealWorld, 1);
    EXPECT_EQ(r.StretchMode.Value(), 4);
    EXPECT_EQ(r.SizeU, 0.5);
    EXPECT_EQ(r.SizeV, 2.5);
    EXPECT_EQ(r.Ratio, 3.25);

    // Not a UV cell: the fresh record, its stretch mode -1.
    IntCell other;
    // A default UVOpt gives mode 0, so -1 tells a record made without a UV cell from one filled
    // from a default cell. A cell of another class and a null pointer give the same result.
    const st_UV_OPTIONS fresh = UVOpt::RecordOf(&other);
    EXPECT_EQ(fresh.Active, 0);
    EXPECT_EQ(fresh.StretchMode.Value(), -1);
    EXPECT_EQ(UVOpt::RecordOf(nullptr).StretchMode.Value(), -1);
}

// Two unit squares one after the other: grid rows j at x = j, columns k at y = k.
TEST(UVOptRecord, StretchModesOnTwoUnitSquares)
{
    // The strip is 2 long in x, with rows at distances 0, 1 and 2. Without real-world sizes, mode
    // 1 keeps the distances, while the other modes divide by the whole length: 1 / 2 = 0.5. With
    // real-world sizes, modes 0, 1, 2 and 4 divide by sizeU: 2 / 0.5 = 4. Modes 3 and 5 still run
    // from 0 to 1, whatever the size.
    struct Case {
        int realWorld;
        double sizeU;
        std::vector<int> modes;
        std::vector<double> u;  // per row
    } cases[] = {
        {0, 1.0, {1}, {0, 1, 2}},
        {0, 1.0, {0, 2, 3, 4, 5}, {0, 0.5, 1}},
        {1, 0.5, {0, 1, 2, 4}, {0, 2, 4}},
        {1, 0.5, {3, 5}, {0, 0.5, 1}},
    };
    for (const Case& c : cases)
        for (int mode : c.modes) {
            FakeElements host;
            Polys m(host);
            GridArray<int> grid;
            ASSERT_TRUE(grid.Alloc(3, 2));
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 2; ++k) grid(j, k) = m.pnts.AddPoint(Vec3<double>(j, k, 0), 8);
            for (int j = 0; j < 2; ++j) {
                DynamicArray<int> chain;
                // Goes round the square counterclockwise seen from +z: for j = 0 the corners are
                // (0,0), (1,0), (1,1), (0,1). Neighbouring squares share the two points of the row
                // between them.
                for (int i : {grid(j, 0), grid(j + 1, 0), grid(j + 1, 1), grid(j, 1)}) chain.Add(i, 4);
                m.AddPol(chain, 2);
            }
            m.polTopo.AllocPntPolI();
            PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap("1", 0));
            ASSERT_NE(map, nullptr);
            map->AddEmptyUVPolys(m);
            GridArray<Vec2<double>> dist;
            CalculateDistancesFromPntGrid(dist, m.pnts.pos, grid);
            map->MapQuadGrid(grid, dist, nullptr, m, RecordWith(1, c.realWorld, mode, c.sizeU, 1.0, 1.0));
            // One UV for each of the 3 x 2 grid points, shared by the squares, not one for each of
            // their 8 corners. It is an ASSERT because the loop below indexes up to 2 * 2 + 1 = 5.
            ASSERT_EQ(map->uv.m_count, 6) << "mode " << mode;
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 2; ++k) {
                    const Vec2<double> uv = map->uv[j * 2 + k];
                    EXPECT_DOUBLE_EQ(uv.x, c.u[size_t(j)]) << "real-world " << c.realWorld << " mode " << mode;
                    // The strip is 1 wide and sizeV is 1.0, so v equals k whether it is divided by
                    // the width, by the size or by nothing.
                    EXPECT_DOUBLE_EQ(uv.y, k) << "real-world " << c.realWorld << " mode " << mode;
                }
        }
}
