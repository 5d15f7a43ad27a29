// The pipe: its tags and defaults, the tool's value type per mode, its two commands, and the
// pipes it builds from its chain (a solid of the expected volume, the NURBS pipe the same in the
// tool's system on any work plane, nothing from a chain the tool cannot export).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/host/PipeObj.h"
#include "core/options/Opt.h"
#include "core/scene/ValType.h"
#include "core/tools/NetTool.h"
#include "core/tools/UcsBut.h"
#include "testing/objects/WallDraw.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/SceneFixtures.h"

namespace {

using V3 = Vec3<double>;

// Feeds the chain to the pipe's tool in place of mouse clicks, then marks the pipe dirty so that
// the next refresh takes the new points in. A null plane means no work plane is given. If drawing
// fails, only this helper returns, and the pipe isn't marked.
void DrawPipeChain(PipeObj& pipe, const std::vector<V3>& chain, bool closed, double z = 0.0,
                   const CSys<double>* plane = nullptr)
{
    ASSERT_TRUE(DrawChain(*pipe.ToolP(), chain, closed, z, plane));
    pipe.DirtyRecur();
}

Tag& Item(PipeObj& pipe, int item) { return *pipe.OptP()->TagValueAt(item); }

// The cast isn't checked, so item has to be one that holds a double, such as kWidth. With an
// integer item the write would be undefined.
void SetDouble(PipeObj& pipe, int item, double v) { static_cast<DblCell*>(Item(pipe, item).Value())->ValueM() = v; }

}  // namespace

TEST(PipeObj, TagsAndTheirDefaults)
{
    PipeObj pipe;
    ASSERT_EQ(pipe.TagCount(), 7);
    const char* const names[] = {"SetSuggest", "UV", "BoolOpt", "NetT", "PolygonsNurbs", "Pipe", "Pan"};
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(pipe.TagValueAt(i)->Name().Text(), names[i]) << i;
    EXPECT_EQ(PipeObj::StatTagFind("Pipe"), 5);
    EXPECT_STREQ(pipe.StartNote(), "Create Pipe");
    EXPECT_EQ(pipe.Tool(), pipe.ToolP());
    EXPECT_NE(pipe.PanelM(), nullptr);
    std::unique_ptr<Cell> made(Cell::CreateByKey(PipeObj::kShortKey));
    EXPECT_NE(dynamic_cast<PipeObj*>(made.get()), nullptr);

    const PipeObjOpt& opt = *pipe.OptP();
    ASSERT_EQ(opt.TagCount(), 12);
    struct Default {
        // In tag order, with integers and doubles in one table; an integer's default is stored as
        // a double.
        const char* name;
        double value;
    };
    const Default defaults[] = {{"Mode", 0},     {"RailDiv", 4}, {"ShapeType", 0}, {"Sides", 4},
                                {"Width", 0.1},  {"OfsMode", 0}, {"Offset", 0.5},  {"ShowId", 0},
                                {"ShowDist", 0}, {"ShowAng", 0}, {"ShowWght", 0},  {"ShowRad", 0}};
    // Run twice, on the new pipe and after DefaultTags, and when names the run in a failure
    // message.
    auto check = [&](const char* when) {
        for (int i = 0; i < 12; ++i) {
            const Tag& t = *opt.TagValueAt(i);
            EXPECT_STREQ(t.Name().Text(), defaults[i].name) << when;
            // The cell's type decides how it is read: a DblCell gives its value, and a null from
            // the cast means the tag is read as an integer.
            const DblCell* d = dynamic_cast<const DblCell*>(t.Value());
            EXPECT_EQ(d ? d->Value() : double(t.Int()), defaults[i].value) << when << " " << defaults[i].name;
        }
        EXPECT_EQ(pipe.PolygonsNurbsValue(), 0) << when;
    };
    check("new");
    // Each of these defaults to 0, so writing 1 makes sure that the reset has something to undo.
    for (int i : {PipeObjOpt::kMode, PipeObjOpt::kShapeType, PipeObjOpt::kOfsMode, PipeObjOpt::kShowRad})
        *Item(pipe, i).IntM() = 1;
    SetDouble(pipe, PipeObjOpt::kWidth, 2);
    *pipe.TagValueAt(PipeObj::kPolygonsNurbs)->IntM() = 1;
    pipe.DefaultTags();
    check("after DefaultTags");
}

TEST(PipeObj, TheModeSetsTheToolsValueType)
{
    PipeObj pipe;
    struct Case {
        int mode, type, adjust;
    };
    // Mode 0 comes last on purpose: the tool then still has the distance type from mode 2, and the
    // refresh has to take it back to -1.
    for (const Case c : {Case{1, ValType::kWeight, 1}, Case{2, ValType::kDistance, 1}, Case{0, -1, -1}}) {
        *Item(pipe, PipeObjOpt::kMode).IntM() = c.mode;
        // The value is written straight into the cell, so the test marks the tag and then the pipe
        // before Refresh, which passes the mode on to the tool.
        Item(pipe, PipeObjOpt::kMode).Dirty();
        pipe.DirtyRecur();
        pipe.Refresh();
        const ValType& v = *pipe.ToolP()->ValTypeP();
        EXPECT_EQ(v.Type(), c.type) << c.mode;
        EXPECT_EQ(v.Adjust(), c.adjust) << c.mode;
    }
}

TEST(PipeObj, CloseAndDeleteLast)
{
    PipeObj two;
    DrawPipeChain(two, {V3(0, 0, 0), V3(1, 0, 0)}, false);
    // Two points can't form a loop. The command returns false and leaves the chain open with both
    // points.
    EXPECT_FALSE(two.Processing(PipeObj_Close()));
    EXPECT_EQ(two.ToolP()->LockedValue(), 0);
    EXPECT_EQ(two.ToolP()->PointCount(), 2);

    PipeObj three;
    DrawPipeChain(three, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, false);
    three.Processing(PipeObj_Close());
    EXPECT_EQ(three.ToolP()->LockedValue(), 1);
    // On a closed chain the first delete only opens it and keeps all three points. The second one,
    // now on an open chain, removes the last point and leaves two.
    three.Processing(PipeObj_DeleteLast());
    EXPECT_EQ(three.ToolP()->LockedValue(), 0);
    EXPECT_EQ(three.ToolP()->PointCount(), 3);
    three.Processing(PipeObj_DeleteLast());
    EXPECT_EQ(three.ToolP()->PointCount(), 2);
}

// A straight open square pipe and one with a right-angle bend: closed, outward, width squared
// times the centreline length.
TEST(PipeObj, BuildsSolidsAlongItsChain)
{
    struct Case {
        std::vector<V3> chain;
        double length;
    };
    // Expected volumes are 0.5 x 0.5 x 5 = 1.25 and 0.25 x (4 + 3) = 1.75. The bend changes
    // nothing in the formula, as the corner gains outside what it loses inside.
    const Case cases[] = {{{V3(0, 0, 0), V3(5, 0, 0)}, 5}, {{V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)}, 7}};
    for (const Case& c : cases) {
        PipeObj pipe;
        SetDouble(pipe, PipeObjOpt::kWidth, 0.5);
        DrawPipeChain(pipe, c.chain, false);
        // Builds directly, without Refresh, so the mesh is reset by hand first.
        pipe.ResetGeom();
        ASSERT_TRUE(pipe.AllocPipe());
        const MeshReport r = CheckMesh(FacesOf(pipe.m_polys));
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_NEAR(r.volume, 0.25 * c.length, 1e-9) << r.Text();
    }
    // A pipe without any points: AllocPipe reports false and adds no polygon.
    PipeObj none;
    none.ResetGeom();
    EXPECT_FALSE(none.AllocPipe());
    EXPECT_EQ(none.m_polys.pols.Count(), 0);
}

// Drawn on a tilted work plane, the NURBS pipe is the ground one in the tool's system.
TEST(PipeObj, NurbsPipeOnATiltedPlane)
{
    CSys<double> tilted;
    const double c = std::cos(0.6), s = std::sin(0.6);
    tilted.I = V3(1, 0, 0);
    tilted.J = V3(0, c, s);
    tilted.K = V3(0, -s, c);
    tilted.origin = V3(1, 2, 3);
    // Three segments with a right-angle corner and a slanted one, so that the modes which treat
    // corners differently have something to act on.
    const std::vector<V3> chain = {V3(0, 0, 0), V3(3, 0, 0), V3(3, 2, 0), V3(5, 3, 0)};
    for (int mode : {0, 1, 2}) {
        PipeObj ground, turned;
        for (PipeObj* p : {&ground, &turned}) {
            *p->TagValueAt(PipeObj::kPolygonsNurbs)->IntM() = 1;
            *Item(*p, PipeObjOpt::kMode).IntM() = mode;
        }
        DrawPipeChain(ground, chain, false);
        // The height 0.0 is the default, written out only to reach the plane argument behind it.
        DrawPipeChain(turned, chain, false, 0.0, &tilted);
        // The refresh gives the tool the mode's value type (weights, radii); once the tool has
        // bound its handles' values to it, the next refresh builds with them.
        for (PipeObj* p : {&ground, &turned}) {
            Item(*p, PipeObjOpt::kMode).Dirty();
            p->DirtyRecur();
            p->Refresh();
            p->ToolP()->Refresh();
            p->DirtyRecur();
            p->Refresh();
        }
        // Without this, two pipes that both came out empty would count as equal.
        EXPECT_GT(ground.m_polys.surfs.Count(), 0) << mode;
        EXPECT_EQ(ground.m_polys.surfs.Count(), turned.m_polys.surfs.Count()) << mode;
        // Fatal, because the loop below indexes both point lists by one count. The points are
        // compared without any conversion, since both meshes are in their own tool's system; the
        // 1e-9 leaves room for rounding from the turned plane.
        ASSERT_EQ(ground.m_polys.pnts.Count(), turned.m_polys.pnts.Count()) << mode;
        for (int i = 0; i < ground.m_polys.pnts.Count(); ++i)
            EXPECT_LT((ground.m_polys.pnts.pos[i] - turned.m_polys.pnts.pos[i]).Length(), 1e-9) << mode << " " << i;
    }
}

// Set up from the options tree: the last used pipe options, tool mode 0, the three mode buttons.
TEST(PipeObj, StartsFromTheOptionsTree)
{
    OptionsReset options;
    HCell& optPipe = *dynamic_cast<HCell*>(g_opt->TagValueAt(Opt::kPipe)->Value());
    // Unlike the defaults of 0.1 for the width and 0 for the shape, so the values checked after
    // IniObj must have come from the options tree.
    static_cast<DblCell*>(optPipe.TagValueAt(PipeObjOpt::kWidth)->Value())->ValueM() = 0.3;
    *optPipe.TagValueAt(PipeObjOpt::kShapeType)->IntM() = 1;
    PipeObj pipe;
    pipe.IniObj();
    EXPECT_EQ(pipe.OptDouble(PipeObjOpt::kWidth), 0.3);
    EXPECT_EQ(pipe.OptInt(PipeObjOpt::kShapeType), 1);
    NetTool& tool = *pipe.ToolP();
    EXPECT_EQ(tool.ModeValue(), 0);
    const Container<UcsBut>& buts = tool.m_toolButtons.m_buts;
    // After the tool's own buttons.
    ASSERT_GE(buts.Count(), 3);
    const char* const labels[] = {"Line", "Cur", "Rnd"};
    for (int i = 0; i < 3; ++i) {
        const int b = buts.Count() - 3 + i;
        EXPECT_EQ(buts[b]->m_row, 2);
        EXPECT_EQ(buts[b]->m_size, e_ButSize(0));
        EXPECT_EQ(buts[b]->m_type, BUTTYPE_CHOICE);
        // The button's value is the pipe mode it selects, so the order of the labels has to match
        // modes 0, 1 and 2.
        EXPECT_EQ(buts[b]->m_value, i);
        EXPECT_STREQ(buts[b]->m_text.Text(), labels[i]);
        // The buttons are tied to this pipe's own Mode tag, not to the one in the options tree
        // that its values were taken from.
        EXPECT_EQ(buts[b]->m_tag.Obj(), &Item(pipe, PipeObjOpt::kMode));
    }
}
