// The objects layer's stored cells from outside bytes, read and then built: a tree imported into a
// cell of one of the module's classes (its host-layer classes among them) (with everything below it), at the current or an older
// data version (input layout: core/cell/fuzz/CellStreamInput.h, the class picked among the
// module's). What was read must export, import again and export to the same bytes. A geometry
// object is then placed on a node of a test scene as read (a picked one under a built parent) and
// built; a UV option cell becomes the
// UV options of an extruded test solid, which is built; step options cut a straight flight into
// steps and extrude them. The built mesh must pass its validator.
#include "core/cell/fuzz/CellStreamInput.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polys.h"
#include "core/objects/ObjectClasses.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/UVOpt.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/ObjectHostClasses.h"
#include "core/objects/tests/StepFixtures.h"
#include "core/options/OptionCells.h"
#include "testing/cells/CellSeeds.h"
#include "testing/objects/ExtrudeBenchObj.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/PickParents.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const std::vector<unsigned long long>& ModuleKeys()
{
    static const std::vector<unsigned long long> keys = [] {
        std::vector<unsigned long long> k;
        for (auto add : {&AddObjectModuleClasses, &AddObjectHostClasses})
            for (const auto& c : CreatableClasses(add)) k.push_back(c.first);
        std::sort(k.begin(), k.end());
        return k;
    }();
    return keys;
}

void CheckBuilt(const GObj& obj)
{
    const char* why = "";
    FuzzCheck(CheckPolys(obj.m_polys, &why));
}

// A read object on a node of its own (which owns it from here on), built; a picked object under a
// built parent: a floor under a box, an extended roof over a gabled roof, an automatic roof over a
// box.
void BuildObject(GObj* read)
{
    ObjectBench bench;
    RecWrap* parent = nullptr;
    if (FloorObj* floor = dynamic_cast<FloorObj*>(read)) {
        // The slabs grow with the count: a few hundred say all there is.
        const Tag* count = floor->FloorItem(FloorObjOpt::kCount);
        if (count && count->Int() > 300) {
            delete read;
            return;
        }
        parent = BuildBoxParent(bench);
    } else if (dynamic_cast<ExtendRoofObj*>(read)) {
        parent = BuildGableParent(bench);
    } else if (dynamic_cast<AutoRoofObj*>(read)) {
        parent = BuildBoxParent(bench);
    }
    bench.Place(read, "object", parent);
    bench.Build(*read);
    CheckBuilt(*read);
}

// A read UV option cell as the UV options of a test solid, built; read step options as those of
// a straight flight, its steps extruded.
void BuildWithCell(Cell& cell)
{
    if (const UVOpt* uv = dynamic_cast<const UVOpt*>(&cell)) {
        ObjectBench bench;
        GObj* obj = bench.Adopt(new ExtrudeBenchObj());
        obj->UVCell()->Copy(*uv);
        ObjectBench::SetDouble(*obj, "Height", 1.5);
        bench.Play(*obj, EventScript()
                             .Click(VIEW_FRONT, Vec3<double>(0, 0, 0))
                             .Click(VIEW_FRONT, Vec3<double>(2, 0, 0))
                             .Click(VIEW_FRONT, Vec3<double>(2, 1, 0))
                             .Click(VIEW_FRONT, Vec3<double>(0, 1, 0)));
        bench.Build(*obj);
        CheckBuilt(*obj);
    }
    if (StepsOpt* read = dynamic_cast<StepsOpt*>(&cell)) {
        // The body grows with the square of the count: a few hundred steps say all there is.
        StepsOpt& opt = *read;
        if (!(std::fabs(0.9 / opt.StepDepth()) < 300)) return;
        Container<Step> steps;
        const step_fixtures::Flight flight = step_fixtures::Straight();
        if (!Step::AllocSteps(steps, flight.Edges(), false, opt, Vec3<double>(0, 0, 1), 1e-9)) return;
        FakeElements host;
        Polys polys(host);
        Step::ExtrudeToPolys(polys, steps, opt, step_fixtures::StairFrame(),
                             std::fabs(opt.DistAt(StepsOpt::kStepHeight)), ORIENT_CW, 1e-9);
        polys.FSurfToPolys();
        const char* why = "";
        FuzzCheck(CheckPolys(polys, &why));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    std::unique_ptr<Cell> cell = FuzzReadCellStream(data, size, ModuleKeys());
    if (cell && dynamic_cast<GObj*>(cell.get())) BuildObject(dynamic_cast<GObj*>(cell.release()));
    else if (cell) BuildWithCell(*cell);
    FuzzResetGateTable();
    return 0;
}
