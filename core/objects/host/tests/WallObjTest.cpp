// The wall: its tags and set-up from the options, the band it lays along a chain (sides, mitred
// and capped corners, open ends, closed rings), its extrusion, UV map and side surfaces, and the
// chains that build nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/tests/FakeElements.h"
#include "core/curves/tests/TestHostMaterial.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/mesh/tests/VolumeFixtures.h"
#include "core/objects/BoolObjOpt.h"
#include "core/objects/UVOpt.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/scene/tests/GObjEditHost.h"
#include "core/tools/NetTool.h"
#include "testing/objects/WallDraw.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/SceneFixtures.h"

namespace {

using V3 = Vec3<double>;

enum Side : int { kLeft = 0, kRight = 1, kCenter = 2 };

struct Chain {
    std::vector<V3> points;
    bool closed = false;
};

// A wall whose chain (in the tool's system) was drawn into its tool; then side, width, depth type
// and height set on the tags the build reads.
class Wall {
public:
    Wall(const Chain& chain, int side, double width, bool threeD, double height)
    {
        DrawWallChain(m_obj, chain.points, false);
        NetTool& t = Tool();
        if (chain.closed) *t.TagValueAt(NetTool::kLocked)->IntM() = 1;
        *t.TagValueAt(NetTool::kSide)->IntM() = side;
        static_cast<DblCell*>(t.TagValueAt(NetTool::kWidth)->Value())->ValueM() = width;
        *t.TagValueAt(CsTool::kDepthType)->IntM() = threeD ? 1 : 0;
        static_cast<DblCell*>(m_obj.TagValueAt(WallObj::kHeight)->Value())->ValueM() = height;
    }
    NetTool& Tool() { return *m_obj.ToolP(); }
    bool Build()
    {
        m_obj.ResetGeom();
        return m_obj.AllocWall();
    }
    const Polys& Mesh() const { return m_obj.m_polys; }
    V3 Pnt(int i) const { return m_obj.m_polys.pnts.pos[i]; }
    int PolCount() const { return m_obj.m_polys.pols.Count(); }

    WallObj m_obj;
};

// The signed volume of a closed mesh (divergence theorem, fan triangles).
double Volume(const Polys& mesh)
{
    double v = 0.0;
    for (int i = 0; i < mesh.pols.Count(); ++i) {
        const Pol* p = mesh.pols[i];
        if (!p) continue;
        const V3 a = mesh.pnts.pos[p->chain[0]];
        for (int k = 1; k + 1 < p->Count(); ++k) {
            const V3 b = mesh.pnts.pos[p->chain[k]], c = mesh.pnts.pos[p->chain[k + 1]];
            v += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
        }
    }
    return v / 6.0;
}

// The band's points of chain point j (first, second) as they were laid.
void ExpectPair(const Wall& w, int j, const V3& first, const V3& second)
{
    for (int k : {0, 1}) {
        const V3 got = w.Pnt(2 * j + k), want = k == 0 ? first : second;
        EXPECT_NEAR(got.x, want.x, 1e-12) << "point " << j << "." << k;
        EXPECT_NEAR(got.y, want.y, 1e-12) << "point " << j << "." << k;
        EXPECT_EQ(got.z, want.z) << "point " << j << "." << k;
    }
}

const Chain kStraight{{V3(0, 0, 0), V3(5, 0, 0)}};
const Chain kStraight4{{V3(0, 0, 0), V3(4, 0, 0)}};
const Chain kL{{V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)}};
// The 4 m square anticlockwise, closed as the tool closes it (no point repeated).
const Chain kSquare{{V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, true};

}  // namespace

TEST(WallObj, TagsAndTheirDefaults)
{
    WallObj wall;
    ASSERT_EQ(wall.TagCount(), 9);
    const char* const names[] = {"SetSuggest", "UV",       "BoolOpt", "NetT", "CustSurf",
                                 "RightSurf",  "LeftSurf", "Height",  "Pan"};
    for (int i = 0; i < 9; ++i) EXPECT_STREQ(wall.TagValueAt(i)->Name().Text(), names[i]) << i;
    wall.AllocTags();
    wall.AllocTags();
    EXPECT_EQ(wall.TagCount(), 9);
    EXPECT_NE(wall.ToolP(), nullptr);
    EXPECT_NE(wall.PanelM(), nullptr);
    EXPECT_EQ(wall.Tool(), wall.ToolP());
    EXPECT_STREQ(wall.StartNote(), "Create Wall");

    // Made by key; the defaults leave the surface names alone and bring the boolean setting back.
    std::unique_ptr<Cell> made(Cell::CreateByKey(WallObj::kShortKey));
    ASSERT_NE(dynamic_cast<WallObj*>(made.get()), nullptr);
    static_cast<StringCell*>(wall.TagValueAt(WallObj::kLeftSurf)->Value())->ValueM().SetString("Brick");
    static_cast<DblCell*>(wall.TagValueAt(WallObj::kHeight)->Value())->ValueM() = 3.0;
    *wall.TagValueAt(WallObj::kCustSurf)->IntM() = 1;
    *wall.BoolModeTag()->IntM() = 2;
    wall.DefaultTags();
    EXPECT_STREQ(static_cast<StringCell*>(wall.TagValueAt(WallObj::kLeftSurf)->Value())->Value().Text(), "Brick");
    EXPECT_EQ(static_cast<DblCell*>(wall.TagValueAt(WallObj::kHeight)->Value())->Value(), 0.0);
    EXPECT_EQ(wall.CustSurfValue(), 0);
    EXPECT_EQ(wall.BoolModeValue(), 0);
    EXPECT_TRUE(wall.TagValueAt(WallObj::kHeight)->IsDirty());
}

TEST(WallObj, StartsFromTheOptionsTree)
{
    OptionsReset options;
    WallObj wall;
    wall.IniObj();
    NetTool& tool = *wall.ToolP();
    EXPECT_EQ(tool.ModeValue(), 1);
    EXPECT_EQ(static_cast<DblCell*>(wall.TagValueAt(WallObj::kHeight)->Value())->Value(), 2.2);
    // The tool's depth is the wall's height, its side and width the options' (refreshed in).
    EXPECT_EQ(tool.DepthTagP(), wall.TagValueAt(WallObj::kHeight));
    tool.Refresh();
    EXPECT_EQ(tool.SideValue(), kCenter);
    EXPECT_EQ(tool.WidthValue(), 0.2);
    // The side buttons "left", "cent", "right" and the tangent button.
    std::vector<std::string> buttons;
    for (int i = 0; i < tool.m_toolButtons.m_buts.Count(); ++i)
        if (const UcsBut* b = tool.m_toolButtons.m_buts[i]) buttons.push_back(b->m_text.Text());
    for (const char* want : {"left", "cent", "right", "TAN"})
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), want), buttons.end()) << want;
    // The panel's roots: the boolean automatic parent, the wall, its tool, the tool's work UCS
    // (hidden tags), then the options tree.
    const ObjPanel& panel = *wall.PanelM();
    ASSERT_EQ(panel.RootCount(), 5);
    EXPECT_EQ(panel.RootAt(0)->m_cell.Obj(), g_opt->TagValueAt(Opt::kBoolAutoParent)->Value());
    EXPECT_EQ(panel.RootAt(1)->m_cell.Obj(), &wall);
    EXPECT_EQ(panel.RootAt(2)->m_cell.Obj(), &tool);
    EXPECT_EQ(panel.RootAt(3)->m_cell.Obj(), tool.TagValueAt(CsTool::kWorkUcs)->Value());
    EXPECT_EQ(panel.RootAt(4)->m_cell.Obj(), g_opt.Obj());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(panel.RootAt(i)->m_hidden_tags) << i;
    EXPECT_FALSE(panel.RootAt(4)->m_hidden_tags);
}

TEST(WallObj, AStraightBandLiesOnItsSide)
{
    struct Case {
        int side;
        V3 first0, second0, first1, second1;
    } const cases[] = {
        {kLeft, V3(0, 0, 0), V3(0, 0.2, 0), V3(5, 0, 0), V3(5, 0.2, 0)},
        {kRight, V3(0, -0.2, 0), V3(0, 0, 0), V3(5, -0.2, 0), V3(5, 0, 0)},
        {kCenter, V3(0, -0.1, 0), V3(0, 0.1, 0), V3(5, -0.1, 0), V3(5, 0.1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Wall w(kStraight, c.side, 0.2, false, 2.2);
        ASSERT_TRUE(w.Build());
        ASSERT_EQ(w.PolCount(), 1);
        ExpectPair(w, 0, c.first0, c.second0);
        ExpectPair(w, 1, c.first1, c.second1);
        // The quadrangle runs first, second, next second, next first.
        const std::vector<int> chain(w.Mesh().pols[0]->chain.m_array, w.Mesh().pols[0]->chain.m_array + 4);
        EXPECT_EQ(chain, (std::vector<int>{0, 1, 3, 2}));
        EXPECT_EQ(std::vector<int>(w.m_obj.m_marks.m_array, w.m_obj.m_marks.m_array + 4),
                  (std::vector<int>{2, 8, 2, 8}));
    }
}

TEST(WallObj, CornersAreMitredAtHalfTheWidthFromBothLegs)
{
    Wall w(kL, kCenter, 0.2, false, 0.0);
    ASSERT_TRUE(w.Build());
    EXPECT_EQ(w.PolCount(), 2);
    ExpectPair(w, 0, V3(0, -0.1, 0), V3(0, 0.1, 0));
    ExpectPair(w, 1, V3(4.1, -0.1, 0), V3(3.9, 0.1, 0));
    ExpectPair(w, 2, V3(4.1, 3, 0), V3(3.9, 3, 0));
}

TEST(WallObj, SolidsAndTheirVolumes)
{
    struct Case {
        const char* name;
        const Chain* chain;
        int side;
        int polygons;
        double volume;
    } const cases[] = {
        {"straight", &kStraight, kLeft, 6, 2.2},
        {"L", &kL, kCenter, 10, 3.08},
        {"square", &kSquare, kCenter, 16, 7.04},
        {"square left", &kSquare, kLeft, 16, 2.2 * (16 - 3.6 * 3.6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall w(*c.chain, c.side, 0.2, true, 2.2);
        ASSERT_TRUE(w.Build());
        EXPECT_EQ(w.PolCount(), c.polygons);
        EXPECT_NEAR(Volume(w.Mesh()), c.volume, 1e-9);
    }
    // Height 0 in 3D, and 2D with any height, stay flat bands.
    for (bool threeD : {true, false}) {
        Wall w(kStraight, kLeft, 0.2, threeD, threeD ? 0.0 : 2.2);
        ASSERT_TRUE(w.Build());
        EXPECT_EQ(w.PolCount(), 1);
        EXPECT_EQ(w.Mesh().pnts.Count(), 4);
    }
}

TEST(WallObj, AClosedRingHasMitredCornersAllRound)
{
    Wall w(kSquare, kCenter, 0.2, false, 0.0);
    ASSERT_TRUE(w.Build());
    EXPECT_EQ(w.PolCount(), 4);
    // Anticlockwise, the second points (left of the chain) make the inner square.
    ExpectPair(w, 0, V3(-0.1, -0.1, 0), V3(0.1, 0.1, 0));
    ExpectPair(w, 1, V3(4.1, -0.1, 0), V3(3.9, 0.1, 0));
    ExpectPair(w, 2, V3(4.1, 4.1, 0), V3(3.9, 3.9, 0));
    ExpectPair(w, 3, V3(-0.1, 4.1, 0), V3(0.1, 3.9, 0));
    // The last quadrangle joins the last chain point to the first.
    const Pol& last = *w.Mesh().pols[3];
    EXPECT_EQ(std::vector<int>(last.chain.m_array, last.chain.m_array + 4), (std::vector<int>{6, 7, 1, 0}));

    // A ring closed by clicking its first point again builds the same.
    Chain again = kSquare;
    again.points.push_back(V3(0, 0, 0));
    Wall w2(again, kCenter, 0.2, false, 0.0);
    ASSERT_TRUE(w2.Build());
    EXPECT_EQ(w2.PolCount(), 4);
    EXPECT_EQ(w2.Mesh().pnts.Count(), 8);
}

TEST(WallObj, ChainsThatBuildNothing)
{
    struct Case {
        const char* name;
        Chain chain;
        double width;
    } const cases[] = {
        {"width 0", kStraight, 0.0},
        {"closed two points", Chain{kStraight.points, true}, 0.2},
        {"one point", Chain{{V3(1, 1, 0)}}, 0.2},
    };
    for (const Case& c : cases) {
        Wall w(c.chain, kCenter, c.width, true, 2.2);
        EXPECT_FALSE(w.Build()) << c.name;
        EXPECT_TRUE(w.m_obj.IsEmpty()) << c.name;
    }
    // A tool that has not started (no phase) exports nothing.
    Wall idle(kStraight, kCenter, 0.2, true, 2.2);
    *idle.Tool().TagValueAt(CsTool::kPhase)->IntM() = 0;
    EXPECT_FALSE(idle.Build());
}

TEST(WallObj, RepeatedClicksCountOnce)
{
    // The 4 m square ring with one click repeated 1e-12 away (after a corner, before the
    // closing click, across the first point): the closed wall of the square, 0.2 wide inside
    // and 2.5 high, 2.5 x (16 - 3.6^2) = 7.6.
    const V3 a(0, 0, 0), b(4, 0, 0), c(4, 4, 0), d(0, 4, 0), e(1e-12, 0, 0), f(0, 1e-12, 0);
    const struct {
        const char* name;
        Chain chain;
    } rows[] = {
        {"after a corner", Chain{{a, b, b + e, c, d}, true}},
        {"before closing", Chain{{a, b, c, d, a + f, a}, true}},
        {"first twice", Chain{{a, a + f, b, c, d}, true}},
        {"open, doubled end", Chain{{a, b, c, d, d + e}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Wall w(row.chain, kLeft, 0.2, true, 2.5);
        ASSERT_TRUE(w.Build());
        const MeshReport r = CheckMesh(FacesOf(w.Mesh()));
        EXPECT_TRUE(r.Closed() && r.Outward() && r.crossings == 0) << r.Text();
        if (row.chain.closed) {
            EXPECT_EQ(w.PolCount(), 16);
            EXPECT_NEAR(r.volume, 7.6, 1e-9);
        } else {
            EXPECT_EQ(w.PolCount(), 14);
        }
    }
    // A closed chain of two points 2.4e-16 apart is one point: nothing.
    for (bool threeD : {true, false}) {
        Wall w(Chain{{V3(1, 1, 0), V3(1 + 2.4e-16, 1, 0)}, true}, kLeft, 0.2, threeD, 2.5);
        EXPECT_FALSE(w.Build());
        EXPECT_TRUE(w.m_obj.IsEmpty());
        Wall again(Chain{{V3(1, 1, 0), V3(1, 1 + 2.4e-16, 0), V3(1, 1, 0)}, true}, kCenter, 0.2, threeD, 2.5);
        EXPECT_FALSE(again.Build());
        EXPECT_TRUE(again.m_obj.IsEmpty());
    }
}

TEST(WallObj, SharpTurnsStayWithinTwoWidths)
{
    // Turns of the chain up to a full reversal: every band point within 2 widths of its chain point, finite.
    for (double degrees : {90.0, 150.0, 179.0, 179.9, 179.9999, 180.0}) {
        SCOPED_TRACE(degrees);
        const double a = degrees * 3.141592653589793 / 180.0;
        const Chain chain{{V3(0, 0, 0), V3(4, 0, 0), V3(4 + 2 * std::cos(a), 2 * std::sin(a), 0)}};
        for (int side : {kLeft, kRight, kCenter}) {
            Wall w(chain, side, 0.2, false, 0.0);
            ASSERT_TRUE(w.Build());
            for (int j = 0; j < 3; ++j)
                for (int k : {0, 1}) {
                    const V3 d = w.Pnt(2 * j + k) - chain.points[j];
                    ASSERT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
                    EXPECT_LE(std::hypot(d.x, d.y), 2 * 0.2 + 1e-12) << side << " " << j;
                }
        }
    }
}

TEST(WallObj, OpenEndsFollowTheToolsEndDirections)
{
    // The tangent handles give the end directions (t1 - t0 at the start, t3 - t2 at the end); the
    // end vectors run along them, stretched so the band keeps its width, and capped.
    struct Case {
        const char* name;
        V3 startDir, endDir;  // tool system
        V3 second0, second1;
    } const cases[] = {
        {"45 degrees", V3(1, 1, 0), V3(-1, -1, 0), V3(0.2, 0.2, 0), V3(4.2, 0.2, 0)},
        {"square", V3(0, 1, 0), V3(0, -1, 0), V3(0, 0.2, 0), V3(4, 0.2, 0)},
        // The stretch 1 / sin would be about 1000: capped at 2 widths along the direction.
        {"nearly along the chain", V3(1, 0.001, 0), V3(-1, -1, 0),
         V3(0.4 / std::sqrt(1.000001), 0.0004 / std::sqrt(1.000001), 0), V3(4.2, 0.2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall w(kStraight4, kLeft, 0.2, false, 0.0);
        NetTool& t = w.Tool();
        *t.TagValueAt(NetTool::kTangent)->IntM() = 1;
        t.TagValueAt(NetTool::kTangent)->Dirty();
        t.DirtyRecur();
        t.Refresh();
        ASSERT_EQ(t.m_tanHnds.Count(), 4);
        CSys<double> cs;
        ASSERT_TRUE(t.CalcToolCSys(cs));
        const V3 ends[2][2] = {{V3(0, 0, 0), c.startDir}, {V3(4, 0, 0), c.endDir}};
        for (int e = 0; e < 2; ++e) {
            V3 a, b;
            cs.CalcPntCsToWorld(a, ends[e][0]);
            cs.CalcPntCsToWorld(b, ends[e][0] + ends[e][1]);
            t.m_tanHnds[2 * e]->m_pos = a;
            t.m_tanHnds[2 * e + 1]->m_pos = b;
        }
        ASSERT_TRUE(w.Build());
        EXPECT_NEAR(w.Pnt(1).x, c.second0.x, 1e-9);
        EXPECT_NEAR(w.Pnt(1).y, c.second0.y, 1e-9);
        EXPECT_NEAR(w.Pnt(3).x, c.second1.x, 1e-9);
        EXPECT_NEAR(w.Pnt(3).y, c.second1.y, 1e-9);
    }
}

TEST(WallObj, SideSurfacesAndTheUVMap)
{
    OptionsReset options;
    Wall w(kSquare, kCenter, 0.2, true, 2.2);
    *w.m_obj.TagValueAt(WallObj::kCustSurf)->IntM() = 1;
    *w.m_obj.UVCell()->TagValueAt(UVOpt::kActive)->IntM() = 1;
    // A material of one of the names is there already: it is reused.
    Elements& elem = w.m_obj.m_elem;
    const int before = elem.AddMatRGB(DynamicString<char>("Wall Right"), V3(0, 1, 0), 1);
    ASSERT_TRUE(w.Build());
    ASSERT_EQ(w.PolCount(), 16);
    EXPECT_EQ(w.Mesh().uvMaps.FindMap("1"), 0);
    EXPECT_EQ(w.Mesh().uvMaps.Count(), 1);

    const int left = elem.AddMatRGB(DynamicString<char>("Wall Left"), V3(1, 0, 0), 1);
    const int right = elem.AddMatRGB(DynamicString<char>("Wall Right"), V3(0, 1, 0), 1);
    const int mid = elem.AddMatRGB(DynamicString<char>("Wall Mid"), V3(0.4, 0.4, 0.4), 1);
    EXPECT_EQ(right, before);
    EXPECT_EQ(elem.mats.Count(), 3);
    // The chain runs anticlockwise, so its left is the inside: the inner faces are "Wall Left".
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < w.PolCount(); ++i) {
        const Pol& p = *w.Mesh().pols[i];
        double cx = 0, cy = 0, cz = 0;
        for (int c = 0; c < p.Count(); ++c) {
            cx += w.Pnt(p.chain[c]).x / p.Count();
            cy += w.Pnt(p.chain[c]).y / p.Count();
            cz += w.Pnt(p.chain[c]).z / p.Count();
        }
        const bool flat = std::fabs(cz) < 1e-9 || std::fabs(cz - 2.2) < 1e-9;
        const double r = std::max(std::fabs(cx - 2), std::fabs(cy - 2));
        const int want = flat ? mid : r < 2 ? left : right;
        EXPECT_EQ(p.matI, want) << i << " centre (" << cx << ", " << cy << ", " << cz << ")";
        counts[p.matI == left ? 0 : p.matI == right ? 1 : 2]++;
    }
    EXPECT_EQ(counts[0], 4);
    EXPECT_EQ(counts[1], 4);
    EXPECT_EQ(counts[2], 8);

    // Without "Active" no map; a flat band gets none either way.
    *w.m_obj.UVCell()->TagValueAt(UVOpt::kActive)->IntM() = 0;
    ASSERT_TRUE(w.Build());
    EXPECT_EQ(w.Mesh().uvMaps.Count(), 0);
}

// The wall itself as the cutter of a host box, once built (an unbuilt wall holds no faces and
// writes nothing), cuts as a plain object holding the same faces.
TEST(WallObj, WritesItsBooleanWithAHostBoxLikeAPlainObject)
{
    using volume_test::Loop;
    WallObj wall;
    ASSERT_TRUE(DrawWall(wall, {{V3(-1, 0.5, 0), V3(3, 0.5, 0)}, false}, 0, 0.2, true, 1.0));
    wall.Refresh();
    std::vector<Loop> faces;
    volume_test::CollectLoops(faces, wall.m_polys);
    auto cut = [](GObj& cutter, double& volume) {
        gobj_test::RecElements host;
        volume_test::AddHostFaces(host, volume_test::BoxFaces(V3(0, 0, 0), V3(2, 2, 2)));
        GObj target(host);
        ASSERT_TRUE(target.AllocVolumesUV(false, false));
        cutter.WriteLegacy(RTBOOL_SUB, false, 0.01, 1, &target, CSys<double>::World(), false, 1e-6, nullptr);
        std::vector<Loop> out;
        volume_test::CollectHostLoops(out, host, host.removed);
        for (const std::vector<V3>& c : host.polCorners) out.push_back(c);
        volume = CheckMesh(FacesOf(out)).volume;
    };
    FakeElements own;
    GObj plain(own);
    volume_test::AddMeshFaces(plain.m_polys, faces);
    double plainVolume = 0, wallVolume = 0;
    cut(plain, plainVolume);
    cut(wall, wallVolume);
    EXPECT_NEAR(plainVolume, 8.0 - 2.0 * 0.2 * 1.0, 1e-9);
    EXPECT_NEAR(wallVolume, plainVolume, 1e-9);
}
