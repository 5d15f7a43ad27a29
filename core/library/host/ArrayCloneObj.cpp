// ArrayCloneObj: counts and steps per axis, the grid of copies, the tool's sizes and depth.
#include "core/library/host/ArrayCloneObj.h"

#include <cmath>
#include <new>

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/ArrayTool.h"
#include "core/edit/ToolTags.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/viewport/Viewport.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"

namespace {

using V3 = Vec3<double>;

struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

Tag* ItemOf(const HCell* h, int position) { return h ? h->TagValueAt(position) : nullptr; }

// A missing holder, tag or value, or a cell of another type, reads as 0; for a count, AllocClone
// then lays no copies unless that axis has length 0.
int IntOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    const Cell* c = t ? t->Value() : nullptr;
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(c)) return e->Int();
    if (const IntCell* i = dynamic_cast<const IntCell*>(c)) return i->Int();
    return 0;
}

double DblOf(const HCell* h, int position) { return h ? TagDblAt(*h, position) : 0.0; }

// One axis of the grid: its count (0: nothing along it) and step.
struct Axis {
    // Kept as a double so that a huge quotient can be compared with kMaxCopies before it is
    // converted to int.
    double n = 0;
    double t = 0;
};

}  // namespace

// The order must match kArrT, kData, kPan, since StatTagFind turns an index here into a position
// by adding kBaseTags.
const s_TagDecl ArrayCloneObj::kTags[] = {
    ValueTag<ArrayTool>("ArrT"),
    ValueTag<ArrayCloneOpt>("Data"),
    ValueTag<PanCell>("Pan"),
};

ArrayCloneObj::ArrayCloneObj(Elements& elem, BShapeLibrary* lib) : DeclaredHCell(elem) { SetLibrary(lib); }

int ArrayCloneObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    if (i >= 0) return kBaseTags + i;
    return CloneObj::StatTagFind(name);
}

ArrayTool* ArrayCloneObj::ToolP() const
{
    const Tag* t = TagValueAt(kArrT);
    return t ? dynamic_cast<ArrayTool*>(t->Value()) : nullptr;
}

HCell* ArrayCloneObj::DataP() const { return CellAt(kData); }

const SceneTool* ArrayCloneObj::Tool() const { return ToolP(); }
SceneTool* ArrayCloneObj::ToolM() { return ToolP(); }

ObjPanel* ArrayCloneObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

bool ArrayCloneObj::CalcObjCSys(CSys<double>& cs)
{
    const ArrayTool* tool = ToolP();
    return tool && tool->CalcToolCSys(cs);
}

// With spacing 0 the tool's length runs from the first copy's origin to the last one's, so the
// last copy reaches past it; with 1 the length includes the copies' own extent.
bool ArrayCloneObj::IsBound() const { return IntOf(DataP(), ArrayCloneOpt::kSpacing) == 1; }

void ArrayCloneObj::IniObj()
{
    CloneObj::IniObj();
    if (Opt* opt = g_opt.Obj())
        if (Tag* data = TagValueAt(kData), *option = opt->TagValueAt(Opt::kArrayClone); data && option)
            data->ConnectOptRecur(*option);
    ArrayTool* tool = ToolP();
    if (!tool) return;
    if (Tag* sizeZ = tool->TagValueAt(ArrayTool::kSizeZ)) tool->SetDepth(*sizeZ);
    if (Tag* butt = tool->TagValueAt(CsTool::kDepthButt))
        if (int* v = butt->IntM()) *v = 0;
}

void ArrayCloneObj::Refresh()
{
    if (IsDirty()) {
        HCell* data = DataP();
        if (Tag* countZ = ItemOf(data, ArrayCloneOpt::kCountZ); countZ && countZ->IsDirty())
            if (ArrayTool* tool = ToolP())
                if (Tag* type = tool->TagValueAt(CsTool::kDepthType)) {
                    type->Dirty();
                    // Read before the loop below raises the count, which makes no difference: 0
                    // and 1 both give 0 here, 3 gives 1.
                    if (int* v = type->IntM()) *v = IntOf(data, ArrayCloneOpt::kCountZ) >= 2 ? 1 : 0;
                }
        for (const int position : {ArrayCloneOpt::kCountX, ArrayCloneOpt::kCountY, ArrayCloneOpt::kCountZ})
            if (Tag* count = ItemOf(data, position); count && count->IsDirty()) {
                // Refreshed first, so that the lower limit applies to the value the refresh
                // leaves.
                count->Refresh();
                if (int* v = count->IntM(); v && *v < 1) *v = 1;
            }
    }
    // Runs last, so the base class works with the corrected counts and depth type.
    CloneObj::Refresh();
}

void ArrayCloneObj::FillZeroSizes()
{
    ArrayTool* tool = ToolP();
    SrcCloneDat dat;
    if (!tool || !CalcSrcCloneDat(dat)) return;
    const HCell* data = DataP();
    const struct {
        int size, count;
        double source;
    } axes[3] = {{ArrayTool::kSizeX, ArrayCloneOpt::kCountX, dat.size.x},
                 {ArrayTool::kSizeY, ArrayCloneOpt::kCountY, dat.size.y},
                 {ArrayTool::kSizeZ, ArrayCloneOpt::kCountZ, dat.size.z}};
    // Only an exact 0 is replaced, so sizes already set stay. Count 4 and a source of 2 give 8,
    // which spacing 1 by count then fills with touching copies.
    for (const auto& a : axes)
        if (TagDblAt(*tool, a.size) == 0) SetTagDblAt(*tool, a.size, IntOf(data, a.count) * a.source, true);
}

int ArrayCloneObj::Mouse(Scene& scene)
{
    const int r = CloneObj::Mouse(scene);
    if (r == 7) FillZeroSizes();
    return r;
}

// Works out count and step for each axis on its own, then checks them together and lays the grid.
// One unusable axis means no copies at all.
void ArrayCloneObj::AllocClone(const GObj* scene, double tol)
{
    CloneObj::AllocClone(scene, tol);
    m_pivotRays.m_count = 0;
    SrcCloneDat dat;
    ArrayTool* tool = ToolP();
    const HCell* data = DataP();
    if (!tool || !data || !CalcSrcCloneDat(dat)) return;
    const int spacing = IntOf(data, ArrayCloneOpt::kSpacing);
    const int priority = IntOf(data, ArrayCloneOpt::kPriority);
    const bool scaling = IntOf(data, ArrayCloneOpt::kScaling) != 0;
    V3 s(1, 1, 1);
    // Pointers let the axis loop write the components of s by index; they stay 1 unless stretching
    // applies.
    double* scale[3] = {&s.x, &s.y, &s.z};
    const double d[3] = {dat.size.x, dat.size.y, dat.size.z};
    const int sizes[3] = {ArrayTool::kSizeX, ArrayTool::kSizeY, ArrayTool::kSizeZ};
    const int counts[3] = {ArrayCloneOpt::kCountX, ArrayCloneOpt::kCountY, ArrayCloneOpt::kCountZ};
    const int gaps[3] = {ArrayCloneOpt::kGapX, ArrayCloneOpt::kGapY, ArrayCloneOpt::kGapZ};
    Axis axis[3];
    for (int a = 0; a < 3; ++a) {
        const double L = TagDblAt(*tool, sizes[a]);
        const double c = IntOf(data, counts[a]);
        const double g = DblOf(data, gaps[a]);
        Axis& x = axis[a];
        // A zero length gives a single layer with step 0, whatever the count says.
        if (L == 0) {
            x.n = 1;
        } else if (spacing == 0) {
            x.n = c;
            // Length 10 with 5 copies gives step 2.5 and origins from 0 to 10. A single copy takes
            // step 0, which avoids dividing by zero.
            x.t = x.n > 1 ? L / (x.n - 1) : 0.0;
        } else if (priority == 0) {
            x.n = c;
            // The length left over by the copies is shared among the n - 1 gaps: length 10, 4
            // copies of size 1 give (10 - 4) / 3 + 1 = 3, so the last copy spans 9 to 10. Too
            // short a length makes the gap negative and the copies overlap.
            x.t = x.n > 1 ? (L - x.n * d[a]) / (x.n - 1) + d[a] : 0.0;
        } else {
            const double t0 = g + d[a];
            // Copies without extent and gap never fill the length.
            if (!(t0 > 0)) continue;
            // n copies take n * t0 - g, as no gap follows the last, so this rounds (L + g) / t0 to
            // the nearest whole number. Length 11, size 1 and gap 0.5 give 12.25 / 1.5, hence 8.
            x.n = std::floor((0.5 * t0 + L + g) / t0);
            // The skipped axis keeps a count that one of the checks after the loop rejects.
            if (!(x.n >= 1) || x.n > kMaxCopies) continue;
            if (!scaling) {
                // The tool's length snaps to whole copies, 11 becoming 11.5 in that example. A
                // further run on the new length finds the same count, so the size does not creep.
                SetTagDblAt(*tool, sizes[a], (d[a] + g) * x.n - g, true);
                x.t = t0;
            } else {
                // Here the length stays and the copies change: step 11.5 / 8 = 1.4375, scale
                // 0.9375, and 8 * 0.9375 + 7 * 0.5 is 11 again.
                x.t = (L + g) / x.n;
                // A source flat along the axis keeps its scale there.
                if (d[a] > 0) *scale[a] = (x.t - g) / d[a] * *scale[a];
            }
        }
    }
    // Written as a negated comparison so that a NaN count is rejected too.
    for (const Axis& x : axis)
        if (!(x.n >= 1) || !std::isfinite(x.t)) return;
    // Multiplied as doubles, since three large int counts could overflow before the limit is
    // tested. The conversions to int below rely on this check.
    const double total = axis[0].n * axis[1].n * axis[2].n;
    if (!(total <= kMaxCopies) || !std::isfinite(s.x + s.y + s.z)) return;
    const int nx = int(axis[0].n), ny = int(axis[1].n), nz = int(axis[2].n);
    const int expected = int(total);
    const double drift = DblOf(data, ArrayCloneOpt::kDriftX);
    const bool zipper = IntOf(data, ArrayCloneOpt::kZipper) != 0;
    const CloneRandOpt* rand = dynamic_cast<const CloneRandOpt*>(RandP());
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nz; ++k) {
                // With step 2 and drift 0.5, rows shift by 0, 1, 0, 1 with the zipper and by 0, 1,
                // 2, 3 without it.
                const double row = zipper ? double(j % 2) : double(j);
                CSys<double> frame = CSys<double>::World();
                // Drift is a fraction of the X step, so it has no effect when that step is 0, as
                // with a single copy by count.
                frame.origin = V3(i * axis[0].t + row * axis[0].t * drift, j * axis[1].t, k * axis[2].t);
                AddClone(&frame, &s, dat, rand, tol, expected);
            }
}

void ArrayCloneObj::Draw(Viewport& v, Scene& scene)
{
    CloneObj::Draw(v, scene);
    ArrayTool* tool = ToolP();
    if (!tool) return;
    // Drawn after the clones, and also when the layout was rejected and laid none.
    tool->Draw(v);
    tool->DrawHelpers(v, false);
}
