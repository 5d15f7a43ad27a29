// Writes the seed corpus of the objects layer's fuzz target (ObjectCellsFuzz) from the module's
// classes when KALDO_FUZZ_CORPUS names the source tree (KALDO_FUZZ_CORPUS=$PWD
// ./build/test/core/objects/objects_tests --gtest_filter='FuzzCorpus.*'); skipped otherwise:
// every class at two versions; UV options in every stretch mode with real-world sizes and walls
// drawn on each side, cylinders and spheres with their circle, boxes with their rectangle and arc
// sections with their arc,
// whole, cut and with a flipped bit; library
// reference lists with an absent entry; step options of every step type (offsets, railing,
// beams), whole, cut and flipped; floors, extended roofs and automatic roofs with their settings,
// whole, cut and flipped.
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/objects/LibOpt.h"
#include "core/objects/ObjectClasses.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/UVOpt.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/ObjectHostClasses.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/OptionCells.h"
#include "core/tools/ArcTool.h"
#include "core/tools/NetTool.h"
#include "core/tools/RectTool.h"
#include "testing/cells/CellSeeds.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/objects/RoofDraw.h"
#include "testing/objects/WallDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using V3 = Vec3<double>;

constexpr const char* kTarget = "ObjectCellsFuzz";

class FuzzCorpus : public FuzzCorpusFixture<> {
protected:
    FuzzCorpus() : FuzzCorpusFixture("core/objects/fuzz/corpus/") {}
};

}  // namespace

TEST_F(FuzzCorpus, ObjectCells)
{
    for (auto add : {&AddObjectModuleClasses, &AddObjectHostClasses})
        for (const auto& c : CreatableClasses(add)) {
            std::unique_ptr<Cell> cell(Cell::CreateByKey(c.first));
            ASSERT_NE(cell, nullptr) << c.second;
            Write(kTarget, c.second, CellSeedOf(*cell, 0));
            Write(kTarget, std::string(c.second) + "-older", CellSeedOf(*cell, 1));
        }
    // Walls drawn on every side: an open L in 3D, a closed square flat, a closed 12-gon cutting.
    const WallChain l{{V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)}, false};
    const WallChain square{{V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, true};
    WallChain gon{{}, true};
    for (int k = 0; k < 12; ++k)
        gon.points.push_back(V3(2 * std::cos(VEC_PI * k / 6), 2 * std::sin(VEC_PI * k / 6), 0));
    const struct {
        const char* name;
        const WallChain& chain;
        int side, mode;
        bool threeD;
    } walls[] = {{"WallObj-L-left", l, 0, 0, true},
                 {"WallObj-square-center-flat", square, 2, 0, false},
                 {"WallObj-12gon-right-sub", gon, 1, 2, true}};
    for (const auto& w : walls) {
        WallObj wall;
        DrawWall(wall, w.chain, w.side, 0.2, w.threeD, 2.2);
        *wall.BoolModeTag()->IntM() = w.mode;
        WriteWithDamage(kTarget, w.name, CellSeedOf(wall, 0), 9);
    }
    // Cylinders with their circle: an elliptic tube drawn flat with a negative offset, a NURBS cone.
    const struct {
        const char* name;
        int kind, prim, mode;
        double offset;
    } cyls[] = {{"CylObj-tube-flat-inward", 0, 2, 3, -0.2}, {"CylObj-cone-nurbs", 1, 1, 0, 0.1}};
    for (const auto& c : cyls) {
        CylObj cyl;
        *cyl.TagValueAt(CylObj::kPolygonsNurbs)->IntM() = c.kind;
        *cyl.TagValueAt(CylObj::kPrim)->IntM() = c.prim;
        *cyl.TagValueAt(CylObj::kSides)->IntM() = 3;
        static_cast<DblCell*>(cyl.TagValueAt(CylObj::kOffset)->Value())->ValueM() = c.offset;
        CircTool& tool = *cyl.ToolP();
        *tool.TagValueAt(CircTool::kMode)->IntM() = c.mode;
        tool.SetRadiusADirt(1.5);
        tool.SetRadiusBDirt(0.75);
        tool.SetSizeZDirt(2);
        WriteWithDamage(kTarget, c.name, CellSeedOf(cyl, 0), 9);
    }
    // Arc sections as drawn: a ring inside its arc turning clockwise downward with UVs, a full
    // NURBS pie.
    const struct {
        const char* name;
        int kind, invert;
        double width, angle, depth;
    } arcs[] = {{"ArcsecObj-ring-inward", 0, 1, -0.5, -VEC_PI / 2, -1},
                {"ArcsecObj-full-nurbs", 1, 0, 1, 2 * VEC_PI, 1}};
    for (const auto& a : arcs) {
        ArcsecObj arc;
        *arc.TagValueAt(ArcsecObj::kPolygonsNurbs)->IntM() = a.kind;
        *arc.TagValueAt(ArcsecObj::kInvert)->IntM() = a.invert;
        *arc.UVCell()->TagValueAt(UVOpt::kActive)->IntM() = 1;
        static_cast<DblCell*>(arc.TagValueAt(ArcsecObj::kInvRad)->Value())->ValueM() = a.width;
        static_cast<DblCell*>(arc.TagValueAt(ArcsecObj::kPrimDepth)->Value())->ValueM() = a.depth;
        ArcTool& tool = *arc.ToolP();
        *tool.TagValueAt(CsTool::kPhase)->IntM() = 1;
        tool.SetRadiusDirt(1.5);
        tool.SetAngleDirt(a.angle);
        WriteWithDamage(kTarget, a.name, CellSeedOf(arc, 0), 9);
    }
    // Roofs as drawn: a hipped rectangle with UVs, a closed square line roof, an elliptic n-gon
    // with its sides on the ellipse cutting its parent.
    {
        RectRoofObj rect;
        *rect.TagValueAt(RectRoofObj::kType)->IntM() = 1;
        *rect.UVCell()->TagValueAt(UVOpt::kActive)->IntM() = 1;
        DrawRoofRect(rect, 0, 4, 2);
        WriteWithDamage(kTarget, "RectRoofObj-hipped", CellSeedOf(rect, 0), 9);
        LineRoofObj line;
        line.ToolP()->IniMode(1);
        ASSERT_TRUE(DrawChain(*line.ToolP(), square.points, true));
        WriteWithDamage(kTarget, "LineRoofObj-square", CellSeedOf(line, 0), 9);
        NGonRoofObj ngon;
        *ngon.TagValueAt(NGonRoofObj::kTipEdge)->IntM() = 1;
        *ngon.BoolModeTag()->IntM() = 2;
        DrawRoofCircle(ngon, 3, 2, 1);
        WriteWithDamage(kTarget, "NGonRoofObj-elliptic-sub", CellSeedOf(ngon, 0), 9);
    }
    // A drawn ellipsoid and a NURBS sphere; a pyramid along +z and a box mirrored in x.
    const struct {
        const char* name;
        int kind, mode;
        double z;
    } sphs[] = {{"SphObj-ellipsoid", 0, 3, 2}, {"SphObj-nurbs", 1, 0, 0}};
    for (const auto& c : sphs) {
        SphObj sph;
        *sph.TagValueAt(SphObj::kPolygonsNurbs)->IntM() = c.kind;
        *sph.TagValueAt(SphObj::kSides)->IntM() = 3;
        CircTool& tool = *sph.ToolP();
        *tool.TagValueAt(CircTool::kMode)->IntM() = c.mode;
        tool.SetRadiusADirt(1.5);
        tool.SetRadiusBDirt(0.75);
        tool.SetSizeZDirt(c.z);
        WriteWithDamage(kTarget, c.name, CellSeedOf(sph, 0), 9);
    }
    const struct {
        const char* name;
        int kind, prim;
        double x;
    } boxes[] = {{"BoxObj-pyramid", 0, 1, 2}, {"BoxObj-mirrored-nurbs", 1, 0, -2}};
    for (const auto& c : boxes) {
        BoxObj box;
        *box.TagValueAt(BoxObj::kPolygonsNurbs)->IntM() = c.kind;
        *box.TagValueAt(BoxObj::kPrim)->IntM() = c.prim;
        RectTool& tool = *box.ToolP();
        tool.SetSizeXDirt(c.x);
        tool.SetSizeYDirt(1);
        WriteWithDamage(kTarget, c.name, CellSeedOf(box, 0), 9);
    }
    // Floors (replayed under a box): three slabs with an offset, a thick ceiling with UVs, a flat
    // unreduced one; extended roofs (replayed over a gabled roof): unreduced, a long overhang.
    const struct {
        const char* name;
        int mode, count, threeD, reduce, uv;
        double thickness, offset;
    } floors[] = {{"FloorObj-three-offset", 0, 3, 1, 1, 0, 0.2, 0.1},
                  {"FloorObj-ceiling-uv", 1, 1, 1, 1, 1, 0.5, 0},
                  {"FloorObj-flat", 0, 2, 0, 0, 0, 0.2, 0}};
    for (const auto& f : floors) {
        FloorObj floor;
        *floor.FloorItem(FloorObjOpt::kMode)->IntM() = f.mode;
        *floor.FloorItem(FloorObjOpt::kCount)->IntM() = f.count;
        *floor.FloorItem(FloorObjOpt::kMode2D3D)->IntM() = f.threeD;
        *floor.FloorItem(FloorObjOpt::kReduce)->IntM() = f.reduce;
        static_cast<DistCell*>(floor.FloorItem(FloorObjOpt::kThickness)->Value())->ValueM() = f.thickness;
        static_cast<DistCell*>(floor.FloorItem(FloorObjOpt::kOffset)->Value())->ValueM() = f.offset;
        *floor.UVCell()->TagValueAt(UVOpt::kActive)->IntM() = f.uv;
        WriteWithDamage(kTarget, f.name, CellSeedOf(floor, 0), 9);
    }
    const struct {
        const char* name;
        double extend, thickness;
        int reduce;
    } roofs[] = {{"ExtendRoofObj-unreduced", 0.5, 0.1, 0}, {"ExtendRoofObj-long", 2.0, 0.3, 1}};
    for (const auto& r : roofs) {
        ExtendRoofObj roof;
        static_cast<DistCell*>(roof.TagValueAt(ExtendRoofObj::kExtend)->Value())->ValueM() = r.extend;
        static_cast<DistCell*>(roof.TagValueAt(ExtendRoofObj::kThickness)->Value())->ValueM() = r.thickness;
        *roof.TagValueAt(ExtendRoofObj::kReduce)->IntM() = r.reduce;
        WriteWithDamage(kTarget, r.name, CellSeedOf(roof, 0), 9);
    }
    const struct {
        const char* name;
        double slope;
        int maxIter;
    } autoRoofs[] = {{"AutoRoofObj-steep", 1.5707963267948966, 10000}, {"AutoRoofObj-no-passes", 0.5, 0}};
    for (const auto& r : autoRoofs) {
        AutoRoofObj roof;
        static_cast<DblCell*>(roof.TagValueAt(AutoRoofObj::kSideSlope)->Value())->ValueM() = r.slope;
        *roof.TagValueAt(AutoRoofObj::kMaxIter)->IntM() = r.maxIter;
        WriteWithDamage(kTarget, r.name, CellSeedOf(roof, 0), 9);
    }
    for (int mode = 0; mode < 6; ++mode) {
        UVOpt uv;
        *uv.TagValueAt(UVOpt::kActive)->IntM() = 1;
        *uv.TagValueAt(UVOpt::kRealWorld)->IntM() = mode % 2;
        *uv.TagValueAt(UVOpt::kStretchMode)->IntM() = mode;
        static_cast<DistCell*>(uv.TagValueAt(UVOpt::kSizeU)->Value())->ValueM() = 0.5 * mode;
        static_cast<DistCell*>(uv.TagValueAt(UVOpt::kSizeV)->Value())->ValueM() = 0.25;
        WriteWithDamage(kTarget, "UVOpt-mode" + std::to_string(mode), CellSeedOf(uv, 0), 9);
    }
    // Step options of each type, with overlapping treads, railing and beams; a depth of many steps.
    const struct {
        const char* name;
        int type, rail, beam;
        double depth, offset, thickness;
    } stepOptions[] = {{"StepsOpt-box", 0, 0, 0, 0.3, 0, 0.05},
                       {"StepsOpt-slab-rail", 1, 2, 0, 0.25, 0.1, 0.05},
                       {"StepsOpt-steps-overlap-beams", 2, 1, 2, 0.3, 0.05, 0.04},
                       {"StepsOpt-steps-many", 2, 0, 1, 0.01, -0.002, 0.005}};
    for (const auto& o : stepOptions) {
        StepsOpt steps;
        steps.SetIntAt(StepsOpt::kType, o.type);
        steps.SetIntAt(StepsOpt::kRail, o.rail);
        steps.SetIntAt(StepsOpt::kBeam, o.beam);
        steps.SetDistAt(StepsOpt::kStepDepth, o.depth);
        steps.SetDistAt(StepsOpt::kStepOffset, o.offset);
        steps.SetDistAt(StepsOpt::kThickness, o.thickness);
        WriteWithDamage(kTarget, o.name, CellSeedOf(steps, 0), 9);
    }
    // Library references with an absent middle entry, whole, cut and with a flipped bit.
    LibOptContCell list;
    Container<LibOpt> items;
    items.Move(new LibOpt(7, "a", "b"), 3);
    items.Move(nullptr, 3);
    items.Move(new LibOpt(2, "Roofs", "Slate.shp"), 3);
    list.Ini(items);
    WriteWithDamage(kTarget, "LibOptContCell-three", CellSeedOf(list, 0), 9);
    // Counts the stream cannot hold: negative, and one past the bytes left.
    std::vector<unsigned char> head = CellSeedOf(LibOptContCell(), 0);
    ASSERT_GE(head.size(), 4u);
    head.erase(head.end() - 4, head.end());
    for (const char* count : {"ff ff ff ff", "02 00 00 00 00"}) {
        std::vector<unsigned char> seed = head;
        for (unsigned char b : HexBytes(count)) seed.push_back(b);
        Write(kTarget, std::string("LibOptContCell-count-") + (count[0] == 'f' ? "negative" : "past"), seed);
    }
}
