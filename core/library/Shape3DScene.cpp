// Shape3D::CreateFromScene: the geometry taken from the scene, measured in the tool frame and moved
// into the unit frame.
#include <cmath>
#include <utility>

#include "core/curves/BMaterial.h"
#include "core/curves/Elements.h"
#include "core/foundation/SysIO.h"
#include "core/library/Shape3D.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/scene/GObj.h"

namespace {

using V3 = Vec3<double>;
using Pnts = VectorArray<V3, double>;

constexpr double kTol = 1e-10;

void Ordered(double& lo, double& hi)
{
    if (lo > hi) std::swap(lo, hi);
}

// The X and Y extents of the box become those of world points measured in frame.
void TakeExtentXY(BBox<double, false>& box, const Pnts& pnts, const CSys<double>& frame)
{
    if (pnts.m_count == 0) return;
    BBox<double, false> b;
    frame.CalcBoxWorldToCs(b, pnts);
    box.min.x = b.min.x;
    box.max.x = b.max.x;
    box.min.y = b.min.y;
    box.max.y = b.max.y;
}

// The eight corners of a world box measured in frame, into out.
void AddBoxCorners(BBox<double, false>& out, const BBox<double, false>& box, const CSys<double>& frame)
{
    for (int k = 0; k < 8; ++k) {
        V3 l;
        frame.CalcPntWorldToCs(
            l, V3((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y, (k & 4) ? box.max.z : box.min.z));
        out.AddPnt(l);
    }
}

// The geometry's box in frame: polygon corners, surface boxes and instance boxes (an instance
// whose box was never made counts with the box of its frame and size; a world box counts with all
// eight corners, as the frame may be turned against the world).
void BoxInFrame(BBox<double, false>& box, const Polys& m, const CSys<double>& frame)
{
    box.set = true;
    box.SetInverted();
    for (int i = 0; i < m.pols.Count(); ++i) {
        const Pol* p = m.pols[i];
        for (int k = 0; p && k < p->chain.m_count; ++k) {
            const int j = p->chain.m_array[k];
            if (j < 0 || j >= m.pnts.Count()) continue;
            V3 l;
            frame.CalcPntWorldToCs(l, m.pnts.pos.m_array[j]);
            box.AddPnt(l);
        }
    }
    for (int i = 0; i < m.surfs.Count(); ++i)
        if (m.surfs[i] && m.surfs[i]->Box().IsValid()) AddBoxCorners(box, m.surfs[i]->Box(), frame);
    for (int i = 0; i < m.insts.Count(); ++i) {
        if (!m.insts[i]) continue;
        ShpInst inst(*m.insts[i]);
        if (!inst.boxWorld.IsValid()) inst.AllocBox();
        AddBoxCorners(box, inst.boxWorld, frame);
    }
}

// The chosen geometry and the kind it gives; null when the source holds no volume it names.
const Polys* ChooseGeometry(GObj& src, int* counter, int mode, int& kind)
{
    CVolumes* vols = src.m_volumes;
    const int n = vols ? vols->Count() : 0;
    if (mode == 2) {
        kind = 2;
        return &src.m_polys;
    }
    // Without volumes a counter has nothing to step through: the whole mesh, as mode 1.
    if (mode == 0 && counter && *counter >= 0 && n > 0) {
        const int c = *counter % n;
        ++*counter;
        kind = vols->IsObjVolume(c) ? 0 : 2;
        return vols->objs[c];
    }
    kind = n == 1 ? 0 : 1;
    for (int j = 0; j < n; ++j)
        if (!vols->IsObjVolume(j)) kind = 2;
    return &src.m_polys;
}

// A shape made from the scene's geometry, step by step: the box measured in the tool frame by
// library type, the unit frame over it, then the intervals, the pivots, the mesh, the outline
// and the instances moved into that frame.
class SceneShape {
public:
    SceneShape(Shape3D& shape, const Polys& geom, const CSys<double>& frame, const Shape3dSettings& s)
        : m_shape(shape), m_geom(geom), m_frame(frame), m_s(s)
    {
    }

    // The box's extents and the origin's height by type (windows and doors: the outline's, the
    // extent points' and the levels; fences and columns: the bounds and the pattern range; the
    // others: the bottom outline).
    void Measure(BBox<double, false>& box, int type, int variant)
    {
        const Shape3dSettings& s = m_s;
        if (type == LIB_WINDOW || type == LIB_DOOR) {
            VectorArray<V3, double>& outline = m_shape.m_outline;
            if (s.openingOutline.m_count == 0) {
                Shape3D::outlinePolysTop(outline, m_geom, m_frame);
            } else {
                outline = s.openingOutline;
                const int n = outline.m_count;
                if (n > 2 && !(outline.m_array[n - 1] == outline.m_array[0])) {
                    const V3 first = outline.m_array[0];
                    outline.Add(first, 1);
                }
                TakeExtentXY(box, outline, m_frame);
            }
            TakeExtentXY(box, s.extentPoints, m_frame);
            if (s.baseGiven) {
                box.max.z = s.base;
                if (variant == 1 && s.lower < s.base) box.min.z = s.lower;
            }
            Ordered(box.min.z, box.max.z);
            m_h = box.max.z;
        } else if (type == LIB_FENCE || type == LIB_COLUMN) {
            if (s.widthGiven) {
                box.min.x = s.left;
                box.max.x = s.right;
            }
            // The origin sits at the lower bound, so the pattern is measured from it.
            Ordered(box.min.x, box.max.x);
            if (s.depthGiven) box.min.y = s.depthStart;
            const double w = box.max.x - box.min.x;
            // An opening over no width has no fractions: the range stays (0, 1).
            if (s.openingGiven && w >= kTol && std::fabs(s.openingEnd - s.openingStart) >= kTol) {
                double a = (s.openingStart - box.min.x) / w, b = (s.openingEnd - box.min.x) / w;
                Ordered(a, b);
                m_shape.m_patternStart = a < 0 ? 0 : a;
                m_shape.m_patternEnd = b > 1 ? 1 : b;
            }
            m_h = s.baseGiven ? s.base : (box.min.z + box.max.z) * 0.5;
        } else {
            Shape3D::outlinePolysBottom(m_shape.m_outline, m_geom, m_frame);
            m_h = s.baseGiven ? s.base : box.min.z;
        }
        Ordered(box.min.x, box.max.x);
        Ordered(box.min.y, box.max.y);
        Ordered(box.min.z, box.max.z);
    }

    // The unit frame: the tool frame at the box's low corner (at the origin's height), its axes
    // scaled by the size.
    void UnitFrame(const BBox<double, false>& box)
    {
        m_frame.CalcPntCsToWorld(m_origin, box.min.x, box.min.y, m_h);
        m_size = V3(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z);
        m_unit = m_frame;
        m_unit.origin = m_origin;
        // A flat axis keeps its unit length: the shape stays flat there.
        if (m_size.x >= kTol) m_unit.I = m_frame.I * (1 / m_size.x);
        if (m_size.y >= kTol) m_unit.J = m_frame.J * (1 / m_size.y);
        if (m_size.z >= kTol) m_unit.K = m_frame.K * (1 / m_size.z);
    }

    // The fixed intervals along each axis in the unit frame; false when memory is short.
    bool Intervals()
    {
        for (int a = 0; a < 3; ++a) {
            const DynamicArray<Range<double>>& in = m_s.intervals[a];
            DynamicArray<Range<double>>& out = m_shape.m_intervals[a];
            out.ReAlloc(in.m_count);
            if (out.m_count != in.m_count) return false;
            for (int k = 0; k < in.m_count; ++k) {
                V3 lo(0, 0, 0), hi(0, 0, 0), w, l;
                lo[a] = in.m_array[k].start;
                hi[a] = in.m_array[k].end;
                m_frame.CalcPntCsToWorld(w, lo);
                m_unit.CalcPntWorldToCs(l, w);
                out.m_array[k].start = l[a];
                m_frame.CalcPntCsToWorld(w, hi);
                m_unit.CalcPntWorldToCs(l, w);
                out.m_array[k].end = l[a];
            }
        }
        return true;
    }

    // The pivots in the unit frame, moved along Z so that the first is at the origin's height;
    // false when memory is short.
    bool Pivots()
    {
        const Shape3dSettings& s = m_s;
        if (s.pivots.m_count == 0) return true;
        const double zz = m_frame.K.Dot(m_frame.K);
        const double lift = zz != 0 ? (s.pivots.m_array[0] - m_origin).Dot(m_frame.K) / zz : 0;
        VectorArray<V3, double>& pivots = m_shape.m_pivots;
        pivots.ReAlloc(s.pivots.m_count);
        if (pivots.m_count != s.pivots.m_count) return false;
        for (int k = 0; k < s.pivots.m_count; ++k)
            m_unit.CalcPntWorldToCs(pivots.m_array[k], s.pivots.m_array[k] - m_frame.K * lift);
        return true;
    }

    // The mesh, the outline (flat) and the instances into the unit frame.
    void MoveIntoUnit()
    {
        Polys& mesh = m_shape.m_mesh;
        mesh.TransfWORLDtoCS(m_unit);
        for (int i = 0; i < mesh.surfs.Count(); ++i)
            if (mesh.surfs[i]) mesh.surfs[i]->RefreshPwBox();
        VectorArray<V3, double>& outline = m_shape.m_outline;
        for (int k = 0; k < outline.m_count; ++k) {
            V3& p = outline.m_array[k];
            m_unit.CalcPntWorldToCs(p, V3(p));
            p.z = 0;
        }
        for (int i = 0; i < mesh.insts.Count(); ++i)
            if (ShpInst* inst = mesh.insts[i]) MoveInstance(*inst);
    }

    const V3& Origin() const { return m_origin; }
    const V3& Size() const { return m_size; }

private:
    // An instance's pivots, frame and size into the unit frame, its box made again there.
    void MoveInstance(ShpInst& inst) const
    {
        m_unit.CalcPntsWorldToCs(inst.pivots);
        const CSys<double> was = inst.cs;
        m_unit.CalcPntWorldToCs(inst.cs.origin, was.origin);
        V3* axes[3] = {&inst.cs.I, &inst.cs.J, &inst.cs.K};
        const V3* old[3] = {&was.I, &was.J, &was.K};
        for (int k = 0; k < 3; ++k) {
            V3 end;
            m_unit.CalcPntWorldToCs(end, was.origin + *old[k] * inst.size[k]);
            *axes[k] = end - inst.cs.origin;
            inst.size[k] = axes[k]->Length();
            axes[k]->Normalize();
        }
        // Its box in the shape's frame, as the shape's own box takes it.
        inst.AllocBox();
    }

    Shape3D& m_shape;
    const Polys& m_geom;
    const CSys<double>& m_frame;
    const Shape3dSettings& m_s;
    double m_h = 0;
    V3 m_origin;
    V3 m_size;
    CSys<double> m_unit;
};

}  // namespace

bool Shape3D::RemapMaterials(const Elements* from, int firstPol)
{
    if (!from || from == m_elements || !m_elements) return true;
    const int n = from->mats.Count();
    DynamicArray<int> table;
    table.ReAlloc(n);
    if (table.m_count != n) return false;
    for (int k = 0; k < n; ++k) table.m_array[k] = -2;
    for (int p = firstPol; p < m_mesh.pols.Count(); ++p) {
        Pol* pol = m_mesh.pols[p];
        const int m = pol ? pol->matI : -1;
        if (m < 0 || m >= n || !from->mats[m]) continue;
        if (table.m_array[m] == -2)
            table.m_array[m] = m_elements->AddMatNameUniq(from->mats[m]->Text(), from->mats[m]->colour, n);
        if (table.m_array[m] < 0) return false;
        pol->matI = table.m_array[m];
    }
    return true;
}

void Shape3D::outlinePolysBottom(Pnts& out, const Polys& mesh, const CSys<double>& frame)
{
    BBox<double, false> box;
    mesh.CalcBoxCS(box, frame);
    frame.OutlineBOXbottom(out, box);
}

void Shape3D::outlinePolysTop(Pnts& out, const Polys& mesh, const CSys<double>& frame)
{
    BBox<double, false> box;
    mesh.CalcBoxCS(box, frame);
    frame.OutlineBOXtop(out, box);
}

bool Shape3D::CreateFromScene(const char* root, GObj* source, int* counter, int mode, int variant,
                              CSys<double>& placement, const CSys<double>& frame, const Shape3dSettings& settings,
                              bool report)
{
    if (!source ||
        (source->m_polys.pols.Count() == 0 && source->m_polys.insts.Count() == 0 && source->VolumeCount() == 0)) {
        if (report)
            if (SysIO* io = sys.ObjDefer()) io->MessageError("No polygons in scene!", "");
        return false;
    }
    if (mode < 0 || mode > 2) return false;
    int kind = 2;
    const Polys* geom = ChooseGeometry(*source, counter, mode, kind);
    if (!geom) return false;

    m_root = root ? root : "";
    m_kind = kind;
    m_variant = variant;
    const int type = m_id.type;
    if (type < LIB_3D || type > LIB_FURNITURE) return false;

    BBox<double, false> box;
    BoxInFrame(box, *geom, frame);
    // Nothing to measure (no corner, no placed instance box): no size and no frame to make.
    if (!box.IsValid()) return false;
    Reset();

    SceneShape shape(*this, *geom, frame, settings);
    shape.Measure(box, type, variant);
    shape.UnitFrame(box);

    const int firstPol = m_mesh.pols.Count();
    m_mesh.AddPolysNurbsUV(*geom, true, true, true);
    m_mesh.uvMaps.ResetUnused();
    if (!RemapMaterials(geom->elem, firstPol) || !shape.Intervals() || !shape.Pivots()) {
        Reset();
        return false;
    }
    shape.MoveIntoUnit();

    placement = frame;
    placement.origin = shape.Origin();
    placement.Scale2(shape.Size());
    m_size = shape.Size();
    m_kind = kind;
    m_variant = variant;
    m_mesh.CalcBoxPrecise(m_box);
    m_loaded = true;
    return true;
}
