// FloorObj: the floor's tags, its links with the options and its section, slabs and stacking.
#include "core/objects/host/FloorObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/CGroups.h"
#include "core/foundation/Language.h"
#include "core/foundation/SObject.h"
#include "core/mesh/PlanarUVCS.h"
#include "core/objects/UVOpt.h"
#include "core/objects/host/OptionLinks.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/Wrap.h"

#include <cmath>

using namespace option_links;

// Builds a floor or ceiling from its parent's geometry and stacks copies of it through the
// parent's height. Refresh drives the rebuild: it takes the parent's mesh, reads the settings out
// of the nested "Floor" cell and hands both to AllocFloor. AllocFloor has CalcFloorCurs leave the
// section outline in this object's own m_curs, then turns that outline into faces, an optional
// solid and the copies, all appended to m_polys. The geometry therefore has to be emptied before
// each build. IniObj ties the settings to the options.
static_assert(FloorObj::kShortKey == 0x272215b8bb8cfe5cull && FloorObj::kBaseShortKey == PickObj::kShortKey);
static_assert(FloorObjOpt::kShortKey == 0x2d367f4d828be8c3ull);

// Row order matters: StatTagFind turns a row index into a tag number by adding kBaseTags, so
// "FreezeErr" in row 1 becomes kBaseTags + 1.
const s_TagDecl FloorObj::kTags[] = {
    ValueTag<FloorObjOpt>("Floor"),
    ValueTag<DistCell, DblArg(0.05)>("FreezeErr"),
    ValueTag<PanCell>("Pan"),
};

int FloorObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    int number = 0;
    return i >= 0 ? kBaseTags + i : GObj::StatTagFind568(name, number);
}

void FloorObj::Refresh()
{
    if (!IsDirty()) return;
    GObj::Refresh();
    Wrap* w = m_wrap.Obj();
    if (!w) return;
    RefreshSetSuggest(true);
    // AllocFloor only appends to m_polys, so without this a second refresh would pile new slabs
    // onto the old ones. It also means that a return further down leaves the floor empty.
    ResetGeom();
    SObject<GObj> src;
    double tol = 1e-10;
    w->CalcParentGObjCs_npol(src, false, tol);
    if (!src) return;
    // A missing tag reads as 0 here, and a missing or non-double one as 0.0 below, so an
    // incomplete "Floor" cell still builds, with mode 0 and a single slab.
    const auto itemInt = [this](int item) {
        const Tag* t = FloorItem(item);
        return t ? t->Int() : 0;
    };
    const auto itemDouble = [this](int item) {
        const Tag* t = FloorItem(item);
        const DblCell* d = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
        return d ? d->Value() : 0.0;
    };
    st_UV_OPTIONS uv = UVOpt::RecordOf(UVCell());
    AllocFloor(*src, POLYS_TYPE_POLYS, itemInt(FloorObjOpt::kMode), itemInt(FloorObjOpt::kReduce),
               itemInt(FloorObjOpt::kCount), itemDouble(FloorObjOpt::kOffset), itemInt(FloorObjOpt::kMode2D3D),
               itemDouble(FloorObjOpt::kThickness), DoubleAt(kFreezeErr), 1.0, tol, PAXIS_Z, nullptr, uv);
}

void FloorObj::IniObj()
{
    GObj::IniObj();
    const Tag* floor = TagValueAt(kFloor);
    HCell* own = floor ? dynamic_cast<HCell*>(floor->Value()) : nullptr;
    // Linked only when both ends exist; otherwise the floor keeps its own values.
    if (HCell* option = OptionHCell(Opt::kFloor); own && option) own->ConnectTagsOpt(*option);
    if (HCell* uv = UVCell(), *option = OptionHCell(Opt::kFloorUV); uv && option) uv->ConnectTagsOpt(*option);
    Connect(TagValueAt(kFreezeErr), OptionTag(Opt::kFreezeErr));
    IniPickPanel(PanelM(), FloorObj_GetNumPanel());
}

const char* FloorObj::StartNote() const { return LWMakeString("Create Floor"); }

ObjPanel* FloorObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

void FloorObj::Write()
{
    m_elem.WritePolys(m_polys.pols, m_polys.uvMaps, nullptr);
    m_elem.DrawSurfaces(m_polys.surfs, m_polys.pnts);
}

// The position counts inside the nested "Floor" cell, not among this object's own tags. Null when
// that cell is missing or is no HCell.
Tag* FloorObj::FloorItem(int position) const
{
    const Tag* t = TagValueAt(kFloor);
    const HCell* floor = t ? dynamic_cast<const HCell*>(t->Value()) : nullptr;
    return floor ? floor->TagValueAt(position) : nullptr;
}

// Returns the box of the whole source, which AllocFloor needs for spacing, while the outline
// itself goes to out.m_curs. An invalid box means that the source had neither faces nor curves
// with an extent, and out is then untouched.
BBox<double, false> FloorObj::CalcFloorCurs(CSys<double>& cs, GObj& out, GObj& src, int mode, e_PAxis axis, double tol)
{
    cs.AllocPAxisLeft(axis);
    BBox<double, false> box, curves;
    src.m_polys.CalcBox(box);
    src.m_curs.CalcBox(curves);
    if (!box.IsValid()) box = curves;
    else if (curves.IsValid()) box.AddBox(curves);
    if (!box.IsValid()) return BBox<double, false>();

    const int a = int(axis) % 3;
    // Mode 1 cuts at the top for axes 0 to 2 and mode 0 at the bottom; axes 3 to 5 swap them. With
    // axis 2 and mode 0, false == true gives false, so the plane lies at box.min[2].
    const bool top = (mode == 1) == (int(axis) < 3);
    cs.origin[a] = top ? box.max[a] : box.min[a];

    for (int s = 0; s < src.m_polys.surfs.Count(); ++s)
        if (Surf* surf = src.m_polys.surfs[s]) surf->BubbleDEFER(e_PAxis(6));
    Curs section(&out.m_elem);
    src.m_polys.ExportSurfOnCS(out.m_polys, cs, tol);
    src.m_curs.ExportCursOnCS(section, cs, tol);
    Curs outer(&out.m_elem);
    // Faces alone, edge-connected and apart, need no cutting or grouping.
    const bool direct = section.curs.Count() == 0 && FaceOutline(outer, out.m_polys, axis, tol);
    if (!direct) {
        GObj::CONVERT_Polys_Curs(section, out.m_polys);
        out.m_polys.Reset();
        GroupedOutline(outer, section, axis, tol);
    } else {
        // The section faces served only to find the outline. Left in place they would end up in
        // the finished floor, since out is the floor itself.
        out.m_polys.Reset();
    }
    out.m_groups.groups.Reset();
    out.m_groups.segCur.m_count = 0;
    out.m_curs.curs.Reset();
    out.m_curs.pnts.pos.m_count = 0;
    out.m_curs.pnts.elemI.m_count = 0;
    out.m_curs.AddCurs(outer);
    return box;
}

void FloorObj::AllocFloor(GObj& src, int type, int mode, int reduce, int count, double offset, int solid,
                          double thickness, double freezeErr, double offsetArg, double tol, e_PAxis axis,
                          const char* uvName, st_UV_OPTIONS& uv)
{
    if (count > kMaxCount || !std::isfinite(thickness) || !std::isfinite(offset)) return;
    CSys<double> cs;
    const BBox<double, false> box = CalcFloorCurs(cs, *this, src, mode, axis, tol);
    if (!box.IsValid()) return;

    // A floor grows down from its plane, a ceiling up (for the downward axes the other way).
    const int a = int(axis) % 3;
    // With axis 2 and thickness 0.3, mode 0 gives v = (0, 0, -0.3) and mode 1 gives (0, 0, 0.3).
    double s = mode == 1 ? 1.0 : -1.0;
    if (int(axis) >= 3) s = -s;
    Vec3<double> v(0, 0, 0);
    v[a] = s * thickness;

    // The offset outline replaces m_curs, because the grouping below reads from there. With a zero
    // offset the line reduction is skipped too.
    if (offset != 0) {
        Curs moved(&m_elem);
        m_curs.OffsetCurs(moved, offset, offsetArg, OFFSET_SIGNED, false, axis, tol);
        if (reduce != 0) moved.ReduceLines(0.001);
        m_curs.curs.Reset();
        m_curs.pnts.pos.m_count = 0;
        m_curs.pnts.elemI.m_count = 0;
        m_curs.AddCurs(moved);
    }

    GObj faces(m_elem);
    {
        CGroups groups(m_curs, axis, tol);
        if (type == POLYS_TYPE_NURBS) CONVERT_Groups_Nurbs(faces.m_polys, groups, false, cs.K, tol);
        else if (type == POLYS_TYPE_POLYS)
            CONVERT_Groups_Polys(faces.m_polys, groups, freezeErr, false, v, tol, nullptr);
        else return;
    }
    faces.AllocTopo();
    Polys& A = faces.m_polys;

    if (uv.Active != 0) {
        PolysUVMap* map = A.uvMaps.MapAt(A.uvMaps.AddEmptyMap(uvName ? uvName : "1", 0));
        if (map) {
            map->AddEmptyUVPolys(A);
            BBox<double, false> extent;
            A.CalcBoxCS(extent, cs);
            const double w = extent.IsValid() ? extent.max.x - extent.min.x : 0.0;
            const double d = extent.IsValid() ? extent.max.y - extent.min.y : 0.0;
            for (int p = 0; p < A.pols.Count(); ++p) {
                if (!A.pols[p]) continue;
                PlanarUVCS<double> frame;
                frame.origin = Vec3<double>(0, 0, 0);
                // The frame spans the extent of all faces together, not of one polygon, so every
                // polygon is mapped in the same frame. An extent of 6 by 4 gives I * 6 and J * 4.
                frame.uPnt = cs.I * w;
                frame.vPnt = cs.J * d;
                frame.pol = p;
                map->MapPlanar(frame, A, uv);
            }
        }
    }
    for (int p = 0; p < A.pols.Count(); ++p)
        if (A.pols[p]) A.AlignPolygonUV(p, cs.K);
    A.Join(tol);

    GObj slab(m_elem);
    if (solid != 0) slab.ExtrudeUV(&A, v, 0, tol, &uv);
    else slab.m_polys.AddPolysNurbsUV(A, true, true, false);
    Polys& B = slab.m_polys;
    if (reduce != 0) {
        B.ReducePolysUV(true, true, tol);
        ShrinkContNull(B.surfs.m_array, B.surfs.m_count);
    }

    m_polys.AddPolysNurbsUV(B, true, true, false);
    if (count <= 1) return;
    // Dividing by count, not count - 1, keeps the far end free: a height of 9 with count 3 gives
    // 3, so slabs sit at 0, 3 and 6 from the first. Mode 1 starts at the opposite end, hence the
    // sign change.
    double spacing = std::fabs(box.max[a] - box.min[a]) / count;
    if (mode == 1) spacing = -spacing;
    const Vec3<double> step = cs.K * spacing;
    for (int k = 1; k < count; ++k) {
        // B itself moves on by one step each pass, so the shifts add up and step must stay a
        // single storey.
        B.Move(step);
        m_polys.AddPolysNurbsUV(B, true, true, false);
    }
}

ObjPanel* FloorObj_GetNumPanel() { return Choice::GetNumPanel(FloorObj::kShortKey); }
