// The rectangle, line and n-gon roofs end to end on the object bench: made by key from the options
// tree's "Roof" and "RoofUV" (active), their shapes handed to their tools, built by the scene and
// read back as their mesh and their elements' output (closed by point index, outward, finite, of
// the analytic volume); where they differ from the builder (level slope frames, end faces mapped
// for "Hipped" only, end slopes that follow the side slope); the inputs that build nothing; their
// tags, set-up and buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/options/Opt.h"
#include "core/tools/NetTool.h"
#include "core/tools/RectTool.h"
#include "core/tools/UcsBut.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/RoofDraw.h"
#include "testing/objects/WallDraw.h"

namespace {

using V3 = Vec3<double>;

constexpr double kPi = 3.141592653589793;
enum Side : int { kLeft = 0, kRight = 1, kCenter = 2 };

// The tree's roof kind and slope and its active roof UVs, then an object made by key.
template <class Obj>
Obj* MakeRoof(ObjectBench& bench, int type, double slope, const char* name = "roof")
{
    EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Roof/Type", type));
    EXPECT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "Roof/SideSlope", slope));
    EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "RoofUV/Active", 1));
    return dynamic_cast<Obj*>(bench.Make(Obj::kShortKey, name));
}

// The object's mesh and its written output, both as a roof of the volume.
void ExpectBuiltRoof(const GObj& obj, double volume, const std::string& what)
{
    ExpectRoofSolid(CheckMesh(ObjectBench::Mesh(obj)), volume, what + " (mesh)");
    ExpectRoofSolid(CheckMesh(ObjectBench::Output(obj)), volume, what + " (output)");
}

double& Slope(HCell& obj, int tag) { return static_cast<DblCell*>(obj.TagValueAt(tag)->Value())->ValueM(); }

}  // namespace

TEST(RoofObj, KeysTagsAndNotes)
{
    struct Case {
        unsigned long long key;
        std::vector<std::string> tags;
    } const cases[] = {
        {RectRoofObj::kShortKey,
         {"SetSuggest", "UV", "BoolOpt", "RecT", "OrientHV", "Type", "SideSlope", "CustFrontBack", "FrontSlope",
          "BackSlope", "Pan"}},
        {LineRoofObj::kShortKey,
         {"SetSuggest", "UV", "BoolOpt", "NetT", "Type", "SideSlope", "CustFrontBack", "FrontSlope", "BackSlope",
          "Pan"}},
        {NGonRoofObj::kShortKey, {"SetSuggest", "UV", "BoolOpt", "CirT", "TipEdge", "Sides", "SideSlope", "Pan"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Cell> made(Cell::CreateByKey(c.key));
        GObj* obj = dynamic_cast<GObj*>(made.get());
        ASSERT_NE(obj, nullptr) << std::hex << c.key;
        EXPECT_EQ(obj->BaseShortKey(), BoolObj::kShortKey);
        obj->AllocTags();
        ASSERT_EQ(obj->TagCount(), int(c.tags.size()));
        for (int i = 0; i < obj->TagCount(); ++i) EXPECT_EQ(obj->TagValueAt(i)->Name().Text(), c.tags[size_t(i)]);
        EXPECT_STREQ(obj->StartNote(), "Create Roof");
        EXPECT_EQ(obj->Tool(), obj->ToolM());
        EXPECT_NE(obj->Tool(), nullptr);
    }
    EXPECT_EQ(RectRoofObj::StatTagFind("BackSlope"), 9);
    EXPECT_EQ(LineRoofObj::StatTagFind("Pan"), 9);
    EXPECT_EQ(NGonRoofObj::StatTagFind("Sides"), 5);
    EXPECT_EQ(NGonRoofObj::StatTagFind("Type"), -1);
    NGonRoofObj ngon;
    EXPECT_EQ(ngon.SidesValue(), 8);
    EXPECT_EQ(Slope(ngon, NGonRoofObj::kSideSlope), kPi / 4);
}

// The rectangle roof's kinds, signs and turns; each a closed outward roof of its volume.
TEST(RoofObj, RectangleRoofs)
{
    struct Case {
        const char* name;
        int type, mode, orient;
        double x, y, signY;
        int points, mapped;
        V3 ridgeA, ridgeB;
        double volume;
    } const cases[] = {
        {"gabled 4 x 2", 0, 0, 0, 4, 2, 1, 6, 2, V3(-2, 0, 1), V3(2, 0, 1), 4.0},
        {"hipped 4 x 2", 1, 1, 0, 4, 2, 1, 6, 4, V3(-1, 0, 1), V3(1, 0, 1), 10.0 / 3},
        {"hipped 2 x 2", 1, 0, 0, 2, 2, 1, 5, 4, V3(0, 0, 1), V3(0, 0, 1), 4.0 / 3},
        {"side, dragged to -y", 2, 0, 0, 4, 3, -1, 6, 2, V3(-2, -1.5, 3), V3(2, -1.5, 3), 18.0},
        {"rotate mode", 0, 2, 0, 4, 2, 1, 6, 2, V3(0, -1, 2), V3(0, 1, 2), 8.0},
        {"turned", 0, 0, 1, 4, 2, 1, 6, 2, V3(0, -1, 2), V3(0, 1, 2), 8.0},
    };
    ObjectBench bench;
    for (const Case& c : cases) {
        RectRoofObj* roof = MakeRoof<RectRoofObj>(bench, c.type, kPi / 4, c.name);
        ASSERT_NE(roof, nullptr);
        *roof->TagValueAt(RectRoofObj::kOrientHV)->IntM() = c.orient;
        DrawRoofRect(*roof, c.mode, c.x, c.y, 1, c.signY);
        ASSERT_TRUE(bench.Build(*roof)) << c.name;
        ExpectBuiltRoof(*roof, c.volume, c.name);
        const Polys& m = roof->m_polys;
        EXPECT_EQ(CheckMesh(ObjectBench::Mesh(*roof)).points, c.points) << c.name;
        EXPECT_EQ(m.pols.Count(), 5) << c.name;
        EXPECT_TRUE(HasPoint(m, c.ridgeA) && HasPoint(m, c.ridgeB)) << c.name;
        EXPECT_EQ(MappedPolygons(m), c.mapped) << c.name;
    }
}

// The object's slope frames are level: at 60 degrees with 1 m real-world UVs the ridge's V is the
// horizontal run (1), where the builder's is the slope's length (2); the gabled slope still spans
// the unit square; a "Side" roof with custom ends slopes its ends but maps none of them.
TEST(RoofObj, RectangleUVFrames)
{
    ObjectBench bench;
    RectRoofObj* gabled = MakeRoof<RectRoofObj>(bench, 0, kPi / 4, "gabled");
    DrawRoofRect(*gabled, 0, 4, 2);
    ASSERT_TRUE(bench.Build(*gabled));
    const V3 corners[4] = {V3(-2, -1, 0), V3(-2, 0, 1), V3(2, 0, 1), V3(2, -1, 0)};
    const Vec2<double> want[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) {
        const Vec2<double> t = UVAt(gabled->m_polys, 0, corners[k]);
        EXPECT_NEAR(t.x, want[k].x, 1e-12) << k;
        EXPECT_NEAR(t.y, want[k].y, 1e-12) << k;
    }

    ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "RoofUV/RealWorld", 1));
    ASSERT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "RoofUV/SizeU", 1));
    ASSERT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "RoofUV/SizeV", 1));
    RectRoofObj* steep = MakeRoof<RectRoofObj>(bench, 0, kPi / 3, "steep");
    DrawRoofRect(*steep, 0, 4, 2);
    ASSERT_TRUE(bench.Build(*steep));
    EXPECT_NEAR(UVAt(steep->m_polys, 0, V3(-2, 0, std::sqrt(3.0))).y, 1.0, 1e-12);

    ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Roof/CustFrontBack", 1));
    RectRoofObj* side = MakeRoof<RectRoofObj>(bench, 2, kPi / 4, "side");
    DrawRoofRect(*side, 0, 4, 2);
    ASSERT_TRUE(bench.Build(*side));
    EXPECT_EQ(MappedPolygons(side->m_polys), 2);
    EXPECT_FALSE(HasPoint(side->m_polys, V3(-2, 1, 2))) << "the ends slope";
    ExpectBuiltRoof(*side, 4 * 2 * 2 / 2.0 - 2 * (2 * 2 * 2 / 6.0), "side with custom ends");

    // Without an active UV option no map is made.
    ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "RoofUV/Active", 0));
    RectRoofObj* plain = dynamic_cast<RectRoofObj*>(bench.Make(RectRoofObj::kShortKey, "plain"));
    DrawRoofRect(*plain, 0, 4, 2);
    ASSERT_TRUE(bench.Build(*plain));
    EXPECT_EQ(plain->m_polys.uvMaps.Count(), 0);
}

// With custom ends off a changed side slope moves both end slopes and dirties them; equal ones stay
// clean; with custom ends on they keep their values. A zero slope builds a finite roof.
TEST(RoofObj, EndSlopesFollowTheSideSlope)
{
    ObjectBench bench;
    RectRoofObj* roof = MakeRoof<RectRoofObj>(bench, 1, kPi / 4);
    DrawRoofRect(*roof, 0, 4, 2);
    ASSERT_TRUE(bench.Build(*roof));
    Tag& front = *roof->TagValueAt(RectRoofObj::kFrontSlope);
    Tag& back = *roof->TagValueAt(RectRoofObj::kBackSlope);
    EXPECT_FALSE(front.IsDirty());
    EXPECT_FALSE(back.IsDirty()) << "equal slopes stay clean";

    Slope(*roof, RectRoofObj::kSideSlope) = 0.5;
    roof->DirtyRecur();
    front.Refresh();
    back.Refresh();
    st_UV_OPTIONS uv;
    roof->ResetGeom();
    roof->AllocRectRoof(0, 4, 2, -1, nullptr, uv);
    EXPECT_EQ(Slope(*roof, RectRoofObj::kFrontSlope), 0.5);
    EXPECT_EQ(Slope(*roof, RectRoofObj::kBackSlope), 0.5);
    EXPECT_TRUE(front.IsDirty() && back.IsDirty());

    *roof->TagValueAt(RectRoofObj::kCustFrontBack)->IntM() = 1;
    Slope(*roof, RectRoofObj::kFrontSlope) = 0.3;
    roof->AllocRectRoof(0, 4, 2, -1, nullptr, uv);
    EXPECT_EQ(Slope(*roof, RectRoofObj::kFrontSlope), 0.3);

    for (int type : {0, 1, 2}) {
        RectRoofObj* flat = MakeRoof<RectRoofObj>(bench, type, 0.0, "flat");
        DrawRoofRect(*flat, 0, 4, 2);
        ASSERT_TRUE(bench.Build(*flat));
        const MeshReport r = CheckMesh(ObjectBench::Mesh(*flat));
        EXPECT_TRUE(r.Closed() && r.Outward() && r.finite) << type << ": " << r.Text();
        EXPECT_EQ(Slope(*flat, RectRoofObj::kSideSlope), 0.0) << "the stored slope stays";
    }
}

// Nothing is built, and the refresh answers false, for a side within the tool's threshold, an
// unfinished tool, fewer than 3 sides or a zero radius; a clean object is not rebuilt.
TEST(RoofObj, InputsThatBuildNothing)
{
    ObjectBench bench;
    RectRoofObj* rect = MakeRoof<RectRoofObj>(bench, 0, kPi / 4, "rect");
    for (double y : {0.0, 1e-12}) {
        DrawRoofRect(*rect, 0, 4, y);
        EXPECT_FALSE(rect->RefreshBuilt()) << y;
        EXPECT_TRUE(rect->IsEmpty());
    }
    DrawRoofRect(*rect, 0, 4, 2);
    *rect->ToolP()->TagValueAt(CsTool::kPhase)->IntM() = 0;
    rect->DirtyRecur();
    EXPECT_FALSE(rect->RefreshBuilt());
    DrawRoofRect(*rect, 0, 4, 2);
    EXPECT_TRUE(rect->RefreshBuilt());
    EXPECT_FALSE(rect->RefreshBuilt()) << "clean";

    NGonRoofObj* ngon = MakeRoof<NGonRoofObj>(bench, 0, kPi / 4, "ngon");
    struct Case {
        int sides;
        double radius;
    } const cases[] = {{2, 1}, {8, 0}, {100001, 1}, {-5, 1}};
    for (const Case& c : cases) {
        *ngon->TagValueAt(NGonRoofObj::kSides)->IntM() = c.sides;
        DrawRoofCircle(*ngon, 0, c.radius);
        EXPECT_FALSE(ngon->RefreshBuilt()) << c.sides << " " << c.radius;
        EXPECT_TRUE(ngon->IsEmpty());
    }
    *ngon->TagValueAt(NGonRoofObj::kSides)->IntM() = 8;
    DrawRoofCircle(*ngon, 0, 1);
    *ngon->ToolP()->TagValueAt(CsTool::kPhase)->IntM() = 0;
    ngon->DirtyRecur();
    EXPECT_FALSE(ngon->RefreshBuilt());

    LineRoofObj* line = MakeRoof<LineRoofObj>(bench, 0, kPi / 4, "line");
    ASSERT_TRUE(DrawChain(*line->ToolP(), {V3(0, 0, 0)}, false));
    line->DirtyRecur();
    EXPECT_FALSE(line->RefreshBuilt());
    EXPECT_TRUE(line->IsEmpty());
}

// The line roof: open, on each side, and closed (either turning sense, and a locked 3-point
// chain); a near reversal stays within twice the width of its chain.
TEST(RoofObj, LineRoofs)
{
    ObjectBench bench;
    auto make = [&bench](int type, int side, double width, const std::vector<V3>& chain, bool closed) {
        EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "RoofLineSide", side));
        EXPECT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "RoofLineWidth", width));
        LineRoofObj* roof = MakeRoof<LineRoofObj>(bench, type, kPi / 4);
        EXPECT_TRUE(DrawChain(*roof->ToolP(), chain, closed));
        roof->DirtyRecur();
        EXPECT_TRUE(bench.Build(*roof));
        return roof;
    };
    const std::vector<V3> open = {V3(-2, 0, 0), V3(2, 0, 0)};
    LineRoofObj* gabled = make(0, kCenter, 2, open, false);
    EXPECT_EQ(gabled->ToolP()->WidthValue(), 2.0) << "the tool's width follows the options";
    ExpectBuiltRoof(*gabled, 4.0, "open gabled");
    const V3 vertices[6] = {V3(-2, -1, 0), V3(2, -1, 0), V3(2, 1, 0), V3(-2, 1, 0), V3(-2, 0, 1), V3(2, 0, 1)};
    ASSERT_EQ(gabled->m_polys.pnts.Count(), 6);
    for (const V3& v : vertices) EXPECT_TRUE(HasPoint(gabled->m_polys, v)) << v.x << " " << v.y << " " << v.z;
    EXPECT_EQ(MappedPolygons(gabled->m_polys), 2) << "end triangles unmapped";

    LineRoofObj* side = make(2, kCenter, 2, open, false);
    EXPECT_EQ(MappedPolygons(side->m_polys), 4) << "a Side roof's ends mapped";
    ExpectBuiltRoof(*side, 8.0, "open side");

    LineRoofObj* left = make(0, kLeft, 2, open, false);
    EXPECT_TRUE(HasPoint(left->m_polys, V3(-2, 0, 0)) && HasPoint(left->m_polys, V3(2, -2, 0)));
    EXPECT_TRUE(HasPoint(left->m_polys, V3(2, -1, 1))) << "the roof lies right of its chain";
    LineRoofObj* right = make(0, kRight, 2, open, false);
    EXPECT_TRUE(HasPoint(right->m_polys, V3(2, 2, 0)) && HasPoint(right->m_polys, V3(2, 1, 1)));

    const std::vector<V3> acw = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)};
    const std::vector<V3> cw = {V3(0, 0, 0), V3(0, 4, 0), V3(4, 4, 0), V3(4, 0, 0)};
    for (const auto* chain : {&acw, &cw}) {
        LineRoofObj* ring = make(1, kCenter, 1, *chain, true);
        const Polys& m = ring->m_polys;
        ASSERT_EQ(m.pols.Count(), 9);
        EXPECT_EQ(m.pols[8]->Count(), 10);
        ExpectBuiltRoof(*ring, 4.0, chain == &acw ? "anticlockwise ring" : "clockwise ring");
        EXPECT_EQ(CheckMesh(ObjectBench::Mesh(*ring)).genus, 1);
        V3 n(0, 0, 0);
        const Pol& base = *m.pols[8];
        for (int k = 0; k < base.Count(); ++k) {
            const V3 a = m.pnts.pos[base.chain[k]], b = m.pnts.pos[base.chain[(k + 1) % base.Count()]];
            n.z += (a.x - b.x) * (a.y + b.y);
        }
        EXPECT_LT(n.z, 0.0) << "the base faces down";
    }

    LineRoofObj* triangle = make(0, kCenter, 1, {V3(0, 0, 0), V3(4, 0, 0), V3(0, 3, 0)}, true);
    EXPECT_EQ(triangle->ToolP()->LockedValue(), 1);
    EXPECT_EQ(triangle->m_polys.pols.Count(), 7) << "three pairs of slopes and the base";
    const MeshReport tr = CheckMesh(ObjectBench::Mesh(*triangle));
    EXPECT_TRUE(tr.Closed() && tr.Outward() && tr.finite) << tr.Text();

    // Points come as the left eaves, the right eaves, then the ridge, one per chain point.
    const double turn = 179.0 * kPi / 180;
    const std::vector<V3> bend = {V3(0, 0, 0), V3(4, 0, 0), V3(4 + 3 * std::cos(turn), 3 * std::sin(turn), 0)};
    LineRoofObj* hairpin = make(0, kCenter, 1, bend, false);
    const Polys& h = hairpin->m_polys;
    ASSERT_EQ(h.pnts.Count(), 9);
    for (int i = 0; i < 9; ++i) {
        const V3 p = h.pnts.pos[i], c = bend[size_t(i % 3)];
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        EXPECT_LE(std::hypot(p.x - c.x, p.y - c.y), 2.0 + 1e-9) << i;
    }
}

// The n-gon roof: corners, apex and volume per mode; the elliptic one stretched along y.
TEST(RoofObj, NGonRoofs)
{
    struct Case {
        int sides, tipEdge, mode;
        double a, b;
        V3 corner;
        double apex, volume;
    } const cases[] = {
        {4, 1, 0, 1, 0, V3(1, 1, 0), 1, 4.0 / 3},
        {8, 0, 0, 2, 0, V3(2, 0, 0), 2, 7.542472332656506},
        {8, 1, 0, 2, 0, V3(2.164784400584788 * std::cos(kPi / 8), 2.164784400584788 * std::sin(kPi / 8), 0), 2,
         8.836555997292693},
        {4, 0, 3, 1, 3, V3(0, 3, 0), 1, 2.0},
    };
    ObjectBench bench;
    for (const Case& c : cases) {
        EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "RoofCircSides", c.sides));
        EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "RoofCircTipEdge", c.tipEdge));
        NGonRoofObj* roof = MakeRoof<NGonRoofObj>(bench, 0, kPi / 4);
        EXPECT_EQ(roof->SidesValue(), c.sides);
        DrawRoofCircle(*roof, c.mode, c.a, c.b);
        ASSERT_TRUE(bench.Build(*roof)) << c.sides;
        ExpectBuiltRoof(*roof, c.volume, "n-gon " + std::to_string(c.sides));
        EXPECT_TRUE(HasPoint(roof->m_polys, c.corner, 1e-12)) << c.sides;
        EXPECT_TRUE(HasPoint(roof->m_polys, V3(0, 0, c.apex), 1e-12)) << c.sides;
        EXPECT_EQ(MappedPolygons(roof->m_polys), c.sides);
    }
}

// The set-up: the line roof's side buttons on the tool's "Side", the n-gon roof's "add" on the
// options' "Roof" / "Unify", the rectangle roof's orientation toggle bound to its "OrientHV".
TEST(RoofObj, ButtonsAndLinks)
{
    ObjectBench bench;
    LineRoofObj* line = MakeRoof<LineRoofObj>(bench, 0, kPi / 4);
    const Container<UcsBut>& lb = line->ToolP()->m_toolButtons.m_buts;
    ASSERT_GE(lb.Count(), 3);
    const char* const labels[] = {"left", "right", "cent"};
    for (int i = 0; i < 3; ++i) {
        const UcsBut& b = *lb[lb.Count() - 3 + i];
        EXPECT_EQ(b.m_row, i + 1);
        EXPECT_EQ(b.m_column, 1);
        EXPECT_EQ(b.m_type, BUTTYPE_CHOICE);
        EXPECT_EQ(b.m_value, i);
        EXPECT_STREQ(b.m_text.Text(), labels[i]);
        EXPECT_EQ(b.m_tag.Obj(), line->ToolP()->TagValueAt(NetTool::kSide));
    }

    NGonRoofObj* ngon = MakeRoof<NGonRoofObj>(bench, 0, kPi / 4);
    const Container<UcsBut>& nb = ngon->ToolP()->m_toolButtons.m_buts;
    bool add = false;
    for (int i = 0; i < nb.Count(); ++i)
        if (std::string(nb[i]->m_text.Text()) == "add") {
            add = true;
            EXPECT_EQ(nb[i]->m_row, 0);
            EXPECT_EQ(nb[i]->m_column, 0);
            EXPECT_EQ(nb[i]->m_tag.Obj(), g_opt->OptionTag("Roof", "Unify"));
        }
    EXPECT_TRUE(add);

    RectRoofObj* rect = MakeRoof<RectRoofObj>(bench, 0, kPi / 4);
    int orient = -1;
    EXPECT_TRUE(rect->ToolP()->OrientValue(orient));
    EXPECT_EQ(orient, 0);
    *rect->TagValueAt(RectRoofObj::kOrientHV)->IntM() = 1;
    EXPECT_TRUE(rect->ToolP()->OrientValue(orient));
    EXPECT_EQ(orient, 1);
}
