// ExtendRoofObj: the extended roof's tags, its links with the roof options and its build.
#include "core/objects/host/ExtendRoofObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Container.h"
#include "core/foundation/Language.h"
#include "core/foundation/SObject.h"
#include "core/gx/viewport/Viewport.h"
#include "core/objects/host/OptionLinks.h"
#include "core/options/OptionCells.h"
#include "core/scene/Wrap.h"

#include <cmath>

using namespace option_links;

static_assert(ExtendRoofObj::kShortKey == 0x0642ae32b0008a5cull && ExtendRoofObj::kBaseShortKey == PickObj::kShortKey);

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The listed polygons whose normal stands within kVerticalTol of perpendicular to up, appended to
// vertical; the others to other (when given).
void SortVertical(const Polys& mesh, const DynamicArray<int>& list, const Vec3<double>& up, DynamicArray<int>& vertical,
                  DynamicArray<int>* other)
{
    VectorArray<Vec3<double>, double> normals;
    mesh.CalculatePolysNormals(normals, list);
    for (int i = 0; i < list.m_count && i < normals.m_count; ++i) {
        const double c = normals[i].Dot(up);
        const double angle = std::acos(c < -1 ? -1 : c > 1 ? 1 : c);
        if (std::fabs(angle - kHalfPi) < ExtendRoofObj::kVerticalTol) vertical.Add(list[i], list.m_count);
        else if (other) other->Add(list[i], list.m_count);
    }
}

void ResetTopo(Polys& mesh)
{
    mesh.polTopo.Reset();
    mesh.surfTopo.Reset();
}

}  // namespace

const s_TagDecl ExtendRoofObj::kTags[] = {
    ValueTag<DistCell, DblArg(0.5)>("Extend"),
    ValueTag<DistCell, DblArg(0.1)>("Thickness"),
    ValueTag<IntCell, 1>("Reduce"),
    ValueTag<PanCell>("Pan"),
};

ExtendRoofObj::ExtendRoofObj() { AllocTags(); }

ExtendRoofObj::ExtendRoofObj(Elements& elements) : PickObj(elements) { AllocTags(); }

void ExtendRoofObj::AllocTags()
{
    if (TagCount() >= kTagCount) return;
    if (TagCount() < kBaseTags) GObj::AllocTags();
    for (const s_TagDecl& d : kTags) AddValueTag(d.name, d.make());
}

void ExtendRoofObj::DefaultTags()
{
    if (ObjPanel* panel = PanelM()) panel->DefaultTags();
    for (int i = kOwnTags - 1; i >= 0; --i) {
        Tag* t = TagValueAt(kBaseTags + i);
        if (!t || !t->Value() || !kTags[i].set_default) continue;
        kTags[i].set_default(*t->Value());
        t->Dirty();
    }
    GObj::DefaultTags();
}

int ExtendRoofObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    int number = 0;
    return i >= 0 ? kBaseTags + i : GObj::StatTagFind568(name, number);
}

void ExtendRoofObj::Refresh()
{
    if (!IsDirty()) return;
    GObj::Refresh();
    Wrap* w = m_wrap.Obj();
    if (!w) return;
    const SSlave<Wrap> parent = w->ParentSL();
    if (!parent.Obj()) return;
    RefreshSetSuggest(true);
    ResetGeom();
    SObject<GObj> copy;
    double tol = 1e-10;
    // The parent's materials come along: the copied faces keep their material indices.
    w->CalcParentGObjCs_npol(copy, true, tol);
    if (!copy) return;
    DynamicArray<int> faces;
    AllocExtendRoof(faces, *copy, DoubleAt(kExtend), DoubleAt(kThickness), IntAt(kReduce) != 0, PAXIS_Z);
    m_polys.ClearElem();
}

void ExtendRoofObj::IniObj()
{
    GObj::IniObj();
    HCell* roof = OptionHCell(Opt::kRoof);
    Connect(TagValueAt(kExtend), ItemOf(roof, RoofOpt::kExtend));
    Connect(TagValueAt(kThickness), ItemOf(roof, RoofOpt::kThickness));
    Connect(TagValueAt(kReduce), ItemOf(roof, RoofOpt::kReduce));
    IniPickPanel(PanelM(), ExtendRoofObj_GetNumPanel());
}

void ExtendRoofObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    CSys<double> cs;
    if (!CalcObjCSys(cs)) return;
    for (int i = 0; i < m_curs.curs.Count(); ++i)
        if (const Cur* c = m_curs.curs[i]) v.DRAW_CUR(*c, cs, BRUSH_GREEN);
}

const char* ExtendRoofObj::StartNote() const { return LWMakeString("Create Roof"); }

ObjPanel* ExtendRoofObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

void ExtendRoofObj::Write()
{
    m_elem.WritePolys(m_polys.pols, m_polys.uvMaps, nullptr);
    m_elem.DrawSurfaces(m_polys.surfs, m_polys.pnts);
}

void ExtendRoofObj::AllocExtendRoof(DynamicArray<int>& faces, GObj& source, double extend, double thickness,
                                    bool reduce, e_PAxis axis)
{
    m_rims = Rims();
    if (!std::isfinite(extend) || !std::isfinite(thickness)) return;
    CSys<double> frame;
    frame.AllocPAxisLeft(axis);
    Vec3<double> up = frame.K;
    if (!up.Normalize()) return;
    const int first = faces.m_count;
    if (source.m_polys.ExportOrientedPoly(faces, up, kMaxSlope, kMinSlope) == 0) return;
    DynamicArray<int> taken;
    for (int i = first; i < faces.m_count; ++i) taken.Add(faces[i], faces.m_count);

    // The chosen faces over a copy of every source point, as the source numbers them.
    Polys& mesh = m_polys;
    mesh.pnts.AddPnts(source.m_polys.pnts, false);
    mesh.AddPolysEqualPntsUV(source.m_polys, taken);
    AllocTopo();

    // The thickness: a closed slab; the side quads on its open edges are the rims.
    DynamicArray<int> rims;
    mesh.ExtrudePolysUV(nullptr, &rims, thickness, nullptr, nullptr, false, nullptr, 0);
    DynamicArray<int> vertical, other;
    SortVertical(mesh, rims, up, vertical, &other);
    m_rims.vertical = vertical.m_count;
    m_rims.other = other.m_count;

    // The eaves and ridges pushed out along their own normals, the rims replaced by the
    // extension, with the incidence of those rims only so that each extends on its own edges.
    ResetTopo(mesh);
    DynamicArray<int> sides;
    if (other.m_count > 0) {
        mesh.polTopo.AllocPntPolI(other);
        mesh.ExtrudePolysUV(nullptr, &sides, extend, &other, nullptr, true, nullptr, 0);
        ResetTopo(mesh);
    }
    // Then the gable ends with the ends of the extended eaves, for an overhang on every side.
    if (vertical.m_count > 0) {
        const int before = vertical.m_count;
        SortVertical(mesh, sides, up, vertical, nullptr);
        m_rims.verticalSides = vertical.m_count - before;
        mesh.polTopo.AllocPntPolI(vertical);
        mesh.ExtrudePolysUV(nullptr, nullptr, extend, &vertical, nullptr, true, nullptr, 0);
        ResetTopo(mesh);
    }

    if (!reduce) return;
    mesh.ShrinkPolNull();
    ShrinkContNull(mesh.surfs.m_array, mesh.surfs.m_count);
    mesh.polTopo.AllocPntPolI();
    mesh.ReducePolysUV(true, true, 0.001);
}

ObjPanel* ExtendRoofObj_GetNumPanel() { return Choice::GetNumPanel(ExtendRoofObj::kShortKey); }
