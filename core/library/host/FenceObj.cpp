// FenceObj: the fence's tags, its set-up from the options, the gathering of its inputs and the
// layout of columns and panels along the path.
#include "core/library/host/FenceObj.h"

#include <cmath>
#include <cstring>

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/library/ObjectViews.h"
#include "core/library/Shape3D.h"
#include "core/objects/LibOpt.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/UVOpt.h"
#include "core/options/Opt.h"
#include "core/scene/BEvent.h"
#include "core/scene/Scene.h"
#include "core/scene/Wrap.h"
#include "core/tools/NetTool.h"

namespace {

using V3 = Vec3<double>;

// Lays a fence along the tool's path in two stages. The AllocFence without arguments gathers path,
// shapes, heights and switches from the tool and the options; the longer one walks the segments
// and adds columns and panels to m_polys. Refresh drives both when the object is dirty, after
// emptying the geometry. The layout finally writes two step values into option tags that IniObj
// handed to the tool, so each build feeds the tool's later snapping.
struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

// This and the three readers below accept a null cell or missing tag, so callers can chain them
// unchecked: the answer is then null, false or 0.
Tag* ItemOf(const HCell* h, int position) { return h ? h->TagValueAt(position) : nullptr; }

bool BoolOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    const BoolCell* b = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    return b && b->Value();
}

// The fallback 0 has a meaning for the heights: the layout reads it as "keep the shape's own
// height".
double DoubleOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    const DblCell* d = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return d ? d->Value() : 0.0;
}

LibView* ViewOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    return t ? dynamic_cast<LibView*>(t->Value()) : nullptr;
}

void SetDistance(Tag& tag, double value)
{
    if (DblCell* d = dynamic_cast<DblCell*>(tag.Value())) d->ValueM() = value;
}

bool IsPresent(const Shape3D* s) { return s && s->m_loaded; }

// Places the column at point along dir and remaps its materials.
void PlaceColumn(Polys& mesh, Shape3D& column, const V3& point, V3 dir, const V3& size, int placement)
{
    const V3 up(0, 0, 1);
    // dir is a copy, so the caller's vector stays as it was. It needs this step because a cross
    // product with a tangent need not have unit length.
    dir.Normalize();
    CSys<double> frame = CSys<double>::World();
    frame.I = dir;
    frame.J = up;
    frame.K = up.Cross(dir);
    // On a slope the cross product is shorter than one: dir (0.6,0,0.8) gives K = (0,0.6,0), which
    // becomes (0,1,0).
    frame.K.Normalize();
    // Moves back half the width so that the column is centred on the vertex: width 0.4 at x = 5
    // along +x starts at 4.8 and ends at 5.2, where the panel begins.
    frame.origin = point - dir * (size.x / 2);
    Container<BMaterial> mats;
    if (column.m_elements) mats = column.m_elements->mats;
    // Only the range _TransfShape returns is remapped, so pieces placed earlier keep the materials
    // they already have.
    mesh.RemapMat(column._TransfShape(mesh, frame, size, placement), mats);
}

}  // namespace

// Keep this order equal to the enum from kNetT on; "Data" at index 2 is tag 4 because two base
// tags precede it.
const s_TagDecl FenceObj::kTags[] = {
    ValueTag<NetTool>("NetT"),
    ValueTag<ec_PolInst, 0>("ShapeInstances"),
    ValueTag<FenceObjOpt>("Data"),
    ValueTag<BoolCell, false>("LastSeg"),
    ValueTag<BoolCell, false>("Terrain"),
    ValueTag<PanCell>("Pan"),
};

int FenceObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    if (i >= 0) return kBaseTags + i;
    int number = 0;
    return GObj::StatTagFind568(name, number);
}

NetTool* FenceObj::ToolP() const
{
    const Tag* t = TagValueAt(kNetT);
    return t ? dynamic_cast<NetTool*>(t->Value()) : nullptr;
}

HCell* FenceObj::DataP() const
{
    const Tag* t = TagValueAt(kData);
    return t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
}

void FenceObj::Refresh()
{
    if (!IsDirty()) return;
    HCell* data = DataP();
    Tag* columns = ItemOf(data, FenceObjOpt::kEnabledCol);
    // Acts only when the column switch itself is dirty, so "Start" and "End" values set separately
    // survive other rebuilds. The tag is refreshed before it is read, and the tool's flags are set
    // before AllocFence uses them.
    if (columns && columns->IsDirty()) {
        columns->Refresh();
        const int on = BoolOf(data, FenceObjOpt::kEnabledCol) ? 1 : 0;
        if (NetTool* tool = ToolP())
            for (int position : {int(NetTool::kStart), int(NetTool::kEnd)})
                if (Tag* t = tool->TagValueAt(position))
                    if (int* v = t->IntDirt()) *v = on;
    }
    UcsObj::Refresh();
    ResetGeom();
    AllocFence();
}

SSlave<Cell> FenceObj::Processing(const Cell& message)
{
    if (const ec_PolInst* mode = dynamic_cast<const ec_PolInst*>(&message)) {
        if (Tag* t = TagValueAt(kShapeInstances))
            if (int* v = t->IntDirt()) *v = mode->Int();
        return SSlave<Cell>();
    }
    return HCell::Processing(message);
}

void FenceObj::IniObj()
{
    UcsObj::IniObj();
    Tag* fence = g_opt.Obj() ? g_opt->TagValueAt(Opt::kFence) : nullptr;
    // Done before the tool check, so the data follows the options tree even when there is no tool.
    if (Tag* data = TagValueAt(kData); data && fence) data->ConnectOptRecur(*fence);
    NetTool* tool = ToolP();
    if (!tool) return;
    tool->IniMode(1);
    HCell* options = DataP();
    Tag* step = ItemOf(options, FenceObjOpt::kFenceStep);
    Tag* dist = ItemOf(options, FenceObjOpt::kFenceStepDist);
    // The tool gets the option tags themselves, the same ones into which the layout later writes
    // the repeat and the fixed part.
    if (step && dist) tool->SetStepSnap(*step, *dist, Vec2<int>(0, 0));
    if (Tag* offset = ItemOf(options, FenceObjOpt::kFenceStepOffset)) tool->SetStepOffset(*offset);
    tool->IniStartEnd();
    tool->IniTangent();

    ObjPanel* panel = PanelM();
    if (!panel) return;
    panel->AddTagsRootPath(*this, true);
    panel->AddTagsRootPath(*tool, true);
    const Tag* ucs = tool->TagValueAt(CsTool::kWorkUcs);
    if (HCell* u = ucs ? dynamic_cast<HCell*>(ucs->Value()) : nullptr) panel->AddTagsRootPath(*u, true);
    if (g_opt.Obj()) panel->AddTagsRootPath(*g_opt.Obj(), false);
    if (ObjPanel* source = FenceObj_GetNumPanel()) panel->Ini(*source);
}

void FenceObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    // Without an event the flag is false; otherwise it is the lowest bit of the event's keys.
    const BEvent* ev = scene.EventM();
    if (NetTool* tool = ToolP()) tool->DrawHelpers(v, ev && (ev->keys & 1u) != 0, false, false, false, false, true);
}

const char* FenceObj::StartNote() const { return LWMakeString("Create Fence"); }
const SceneTool* FenceObj::Tool() const { return ToolP(); }
SceneTool* FenceObj::ToolM() { return ToolP(); }

ObjPanel* FenceObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

void FenceObj::Write() { WriteOwnGeometry(); }

void FenceObj::AllocFence()
{
    NetTool* tool = ToolP();
    HCell* data = DataP();
    Tag* dist = ItemOf(data, FenceObjOpt::kFenceStepDist);
    Tag* offset = ItemOf(data, FenceObjOpt::kFenceStepOffset);
    // Both step tags are required even for a fence that would not snap, because the layout takes
    // them by reference.
    if (!tool || !dist || !offset) return;
    VectorArray<Vec4<double>, double> path;
    SObject<VectorArray<Vec3<double>, double>> tangents;
    if (!tool->ExportChainCS(path, tangents)) return;
    // A locked path is closed by repeating its first point: three points become four, giving three
    // segments. The point is copied out before Add, since growing the array could move the storage
    // it is read from.
    if (ItemOf(tool, NetTool::kLocked) && ItemOf(tool, NetTool::kLocked)->Int() != 0 && path.m_count > 0) {
        const Vec4<double> first = path.m_array[0];
        path.Add(first, 4);
    }

    const bool fences = BoolOf(data, FenceObjOpt::kEnabledFen);
    const bool columns = BoolOf(data, FenceObjOpt::kEnabledCol);
    LibView* fenView = ViewOf(data, FenceObjOpt::kFenView);
    LibView* colView = ViewOf(data, FenceObjOpt::kColView);
    if (Wrap* wrap = m_wrap.Obj()) {
        DynamicString<char> name;
        // The fence file names the node; the column file does so only when fences are switched
        // off. With fences on but no option in their view, the name stays unchanged.
        if ((fences && LibFileStem(fenView, name)) || (!fences && columns && LibFileStem(colView, name)))
            wrap->SetName(name);
    }
    // A part that is switched off gets a null shape, and that is how the layout learns to leave it
    // out.
    Shape3D* column = columns && colView ? dynamic_cast<Shape3D*>(colView->ShapeDeferMP()) : nullptr;
    Shape3D* fence = fences && fenView ? dynamic_cast<Shape3D*>(fenView->ShapeDeferMP()) : nullptr;
    const Tag* lastSeg = TagValueAt(kLastSeg);
    const Tag* placement = TagValueAt(kShapeInstances);
    AllocFence(*dist, *offset, path, tangents, column, fence, DoubleOf(data, FenceObjOpt::kHeightCol),
               DoubleOf(data, FenceObjOpt::kHeightFen), ItemOf(tool, NetTool::kStart)->Int() != 0,
               ItemOf(tool, NetTool::kEnd)->Int() != 0, BoolOf(this, kLastSeg) && lastSeg,
               placement ? placement->Int() : 0);
}

void FenceObj::AllocFence(Tag& stepDist, Tag& stepOffset, VectorArray<Vec4<double>, double>& path,
                          SObject<VectorArray<Vec3<double>, double>>& tangents, Shape3D* column, Shape3D* fence,
                          double columnHeight, double fenceHeight, bool firstColumn, bool lastColumn,
                          bool lastSegmentOnly, int placement)
{
    const int n = path.m_count;
    if (n < 2) return;
    const V3 up(0, 0, 1);
    auto at = [&](int k) { return V3(path.m_array[k].x, path.m_array[k].y, path.m_array[k].z); };
    DynamicArray<V3> d;
    d.ReAlloc(n);
    if (d.m_count != n) return;
    // Makes one unit direction per segment. The last point starts no segment and takes the
    // previous direction, so that an end column has one: for n = 3, d[2] equals d[1].
    for (int k = 0; k + 1 < n; ++k) {
        d.m_array[k] = at(k + 1) - at(k);
        d.m_array[k].Normalize();
    }
    d.m_array[n - 1] = d.m_array[n - 2];
    const VectorArray<Vec3<double>, double>* ends = tangents.Obj();
    // Tangents count only as a pair, the first for the start column and the second for the end
    // column.
    const bool twoTangents = ends && ends->m_count == 2;

    const bool hasColumn = IsPresent(column);
    const bool hasFence = IsPresent(fence);
    V3 c = hasColumn ? column->m_size : V3(0, 0, 0);
    // A set height replaces only y; the width c.x still decides how much room the panels lose.
    if (hasColumn && columnHeight != 0) c.y = columnHeight;

    for (int k = 0; k + 1 < n; ++k) {
        // With five points only k = 3 is built. Its first column stands whatever firstColumn says,
        // as k is above 0.
        if (k != n - 2 && lastSegmentOnly) continue;
        const double length = (at(k + 1) - at(k)).Length();
        // Repeated points are skipped together with their column, so a doubled vertex does not get
        // two columns.
        if (length < kMinLength) continue;
        if (hasColumn && (k > 0 || firstColumn)) {
            // up x tangent turns the tangent a quarter turn in plan: (0,1,0) gives (-1,0,0).
            const V3 dir = k == 0 && twoTangents ? up.Cross(ends->m_array[0]) : d.m_array[k];
            PlaceColumn(m_polys, *column, at(k), dir, c, placement);
        }
        if (!hasFence) continue;
        V3 s(length, fence->m_size.y, fence->m_size.z);
        // Half a column is taken off at each end: a segment of 2 with columns 0.4 wide leaves a
        // panel of 1.6, starting 0.2 past the vertex.
        if (hasColumn) s.x -= c.x;
        if (fenceHeight != 0) s.y = fenceHeight;
        // A panel squeezed out between its columns builds nothing.
        if (s.x <= kMinLength) continue;
        CSys<double> frame = CSys<double>::World();
        // If no frame can be made from the segment's direction and up, the panel is left out, but
        // the column placed above remains.
        if (!frame.SetIJ(d.m_array[k], up)) continue;
        frame.origin = hasColumn ? at(k) + d.m_array[k] * (c.x / 2) : at(k);
        Container<BMaterial> mats;
        if (fence->m_elements) mats = fence->m_elements->mats;
        m_polys.RemapMat(fence->_TransfFence(m_polys, frame, s, placement), mats);
    }

    // On a closed path the last point equals the first, where the loop has already dealt with the
    // column, so no end column is added. The comparison is exact.
    const bool open = !(at(0) == at(n - 1));
    if (hasColumn && open && lastColumn) {
        const V3 dir = twoTangents ? up.Cross(ends->m_array[1]) : d.m_array[n - 1];
        PlaceColumn(m_polys, *column, at(n - 1), dir, c, placement);
    }

    // With a column 0.4 wide and a fence shape 2 wide whose pattern runs from 0.1 to 0.9, dist is
    // 0.8 * 2 = 1.6 and offset is 0.4 + 0.2 + 0.2 = 0.8. Without shapes both are written as 0.
    double offset = 0, dist = 0;
    if (column) offset = column->m_size.x;
    if (fence) {
        const double w = fence->m_size.x;
        dist = (fence->m_patternEnd - fence->m_patternStart) * w;
        offset += (1 - fence->m_patternEnd) * w + fence->m_patternStart * w;
    }
    SetDistance(stepDist, dist);
    SetDistance(stepOffset, offset);
}

ObjPanel* FenceObj_GetNumPanel() { return Choice::GetNumPanel(FenceObj::kShortKey); }
