// ShpInst: building a shape instance, its world box, snap points, pivots and collision volumes.

#include "core/mesh/ShpInst.h"

#include <cmath>
#include <utility>

#include "core/curves/BBubble.h"
#include "core/foundation/StaticArray.h"

// Builds an instance either from a ready frame and size or from polygon points, and derives snap
// points, pivots and collision volumes from it. Both constructors finish the same way: corner
// angles, which depend on the type already being set, then the world box, which reads the frame
// and size. That box is stored, so changing frame or size by hand leaves it stale until AllocBox
// runs again. Sphere, box and cylinder volumes are instead computed on each call from frame, size
// and collFactor.
ShpInst::ShpInst(const CSys<double>& frame, const V3& sz, const Pnts* pivotPnts, const Vec4<double>* angles,
                 e_LibType libType, const char* folderText, const char* fileText)
    : cs(frame), size(sz), type(libType), folder(folderText), name(fileText)
{
    if (pivotPnts)
        for (int k = 0; k < pivotPnts->m_count; ++k) pivots.Add(pivotPnts->m_array[k], pivotPnts->m_count);
    SetAngles(angles);
    AllocBox();
}

ShpInst::ShpInst(const Pnts& points, const DynamicArray<int>& indices, int polygonIndex, const Vec4<double>* angles,
                 e_LibType libType, const char* folderText, const char* fileText)
{
    if (indices.m_count < 4) return;
    // Every index is checked before the first member is written, so a bad one cannot leave a
    // half-filled instance.
    for (int k = 0; k < indices.m_count; ++k)
        if (indices.m_array[k] < 0 || indices.m_array[k] >= points.m_count) return;
    elemI = polygonIndex;
    type = libType;
    folder.SetString(folderText);
    name.SetString(fileText);
    const V3& o = points.m_array[indices.m_array[0]];
    cs.origin = o;
    V3* axes[3] = {&cs.I, &cs.J, &cs.K};
    for (int a = 0; a < 3; ++a) {
        *axes[a] = points.m_array[indices.m_array[a + 1]] - o;
        // The length must be read before Normalize: an axis end 3 units from the origin point
        // gives size 3 and a unit axis.
        size[a] = axes[a]->Length();
        axes[a]->Normalize();
    }
    for (int k = 4; k < indices.m_count; ++k) pivots.Add(points.m_array[indices.m_array[k]], indices.m_count - 4);
    SetAngles(angles);
    AllocBox();
}

void ShpInst::SetAngles(const Vec4<double>* angles)
{
    if (angles && (type == LIB_WINDOW || type == LIB_DOOR)) cornerAngles = *angles;
    else cornerAngles = Vec4<double>(0, 0, 0, 0);
}

void ShpInst::AllocBox()
{
    static const int kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int k = 0; k < 8; ++k) {
        V3 w;
        cs.CalcPntCsToWorld(w, kCorner[k][0] * size.x, kCorner[k][1] * size.y, kCorner[k][2] * size.z);
        // The first corner restarts the box at a single point, so no earlier extent survives a
        // rebuild.
        if (k == 0) boxWorld.Set2Pnt(w, w);
        else boxWorld.AddPnt(w);
    }
}

void ShpInst::TransfCStoWorld(const CSys<double>& src)
{
    src.CalcCSysCsToWorld(cs);
    src.CalcPntsCsToWorld(pivots);
    if (!boxWorld.IsValid()) return;
    // A copy is needed because the first pass overwrites boxWorld while later corners still read
    // the old extents.
    const BBox<double, false> old = boxWorld;
    for (int k = 0; k < 8; ++k) {
        // The bits of k pick the corner: k = 5 takes max x, min y, max z. Wrapping a box in a box
        // can loosen it: a unit square turned 45 degrees becomes about 1.414 wide, and turned
        // back, 2.
        const V3 c((k & 1) ? old.max.x : old.min.x, (k & 2) ? old.max.y : old.min.y, (k & 4) ? old.max.z : old.min.z);
        V3 w;
        src.CalcPntCsToWorld(w, c);
        if (k == 0) boxWorld.Set2Pnt(w, w);
        else boxWorld.AddPnt(w);
    }
}

// Appends to out without clearing it; types without a case add nothing.
void ShpInst::CalcSnapPnt(Pnts& out) const
{
    const V3 o = cs.origin, x = cs.I * size.x, y = cs.J * size.y;
    switch (type) {
        case LIB_WINDOW:
        case LIB_DOOR:
        case LIB_SHINGLE:
        case LIB_FURNITURE:
            out.Add(o, 4);
            out.Add(o + y, 4);
            out.Add(o + x, 4);
            out.Add(o + x + y, 4);
            break;
        case LIB_FENCE:
            out.Add(o, 2);
            out.Add(o + x, 2);
            break;
        case LIB_COLUMN:
            out.Add(o + x * 0.5, 1);
            break;
        case LIB_ELEMENT:
            CalcPivots(out);
            break;
        default:
            break;
    }
}

void ShpInst::CalcPivots(Pnts& out) const
{
    // Pivots share the space of cs.origin, so neither branch transforms them.
    if (pivots.m_count == 0) {
        out.Add(cs.origin, 1);
        return;
    }
    for (int k = 0; k < pivots.m_count; ++k) out.Add(pivots.m_array[k], pivots.m_count);
}

void ShpInst::CalcCylCentDown(V3& out) const { out = cs.origin + cs.I * (size.x * 0.5) + cs.J * (size.y * 0.5); }

void ShpInst::CalcBubCent(V3& out) const
{
    out = cs.origin + cs.I * (size.x * 0.5) + cs.J * (size.y * 0.5) + cs.K * (size.z * 0.5);
}

// Half the box diagonal at factor 1: size (3, 4, 12) gives 6.5.
double ShpInst::BubRadius() const { return collFactor * std::sqrt(size.Length2()) / 2; }

double ShpInst::CylRadius() const { return collFactor * std::sqrt(size.x * size.x + size.y * size.y) / 2; }

// Scales the box about its centre: factor 0.5 spans 0.25 to 0.75 of each size.
void ShpInst::CollBox(V3& mn, V3& mx) const
{
    mn = size * (0.5 - collFactor / 2);
    mx = size * (0.5 + collFactor / 2);
}

bool ShpInst::CalcCollision(const ShpInst& other) const
{
    const ShpInst* a = this;
    const ShpInst* b = &other;
    // Types 1, 2 and 3 select sphere, box and cylinder; the default 0 never collides.
    if (a->collType.Int() < 1 || a->collType.Int() > 3 || b->collType.Int() < 1 || b->collType.Int() > 3) return false;
    // The lower volume type first, so the answer does not depend on which instance asks.
    if (a->collType.Int() > b->collType.Int()) std::swap(a, b);
    const int ta = a->collType.Int(), tb = b->collType.Int();
    V3 c, mn, mx, base, axis;
    if (ta == 1 && tb == 1) {
        V3 c2;
        a->CalcBubCent(c);
        b->CalcBubCent(c2);
        const double r = a->BubRadius() + b->BubRadius();
        // Touching counts: radii 2 and 3 with centres 5 apart compare 25 <= 25.
        return (c - c2).Length2() <= r * r;
    }
    if (ta == 1 && tb == 2) {
        V3 w;
        a->CalcBubCent(w);
        // CollBox corners are local to b, so the centre moves there; the radius is not rescaled,
        // which relies on unit axes.
        b->cs.CalcPntWorldToCs(c, w);
        b->CollBox(mn, mx);
        return BBubble<double>::IsBoxColl(c, a->BubRadius(), mn, mx);
    }
    if (ta == 1 && tb == 3) {
        a->CalcBubCent(c);
        b->CalcCylCentDown(base);
        return BCyl<double, false>::IsBubColl(base, b->cs.K, b->size.z, b->CylRadius(), c, a->BubRadius());
    }
    if (ta == 2 && tb == 2) {
        CSys<double> o;
        a->cs.CalcCSysWorldToCs(o, b->cs);
        V3 omn, omx;
        a->CollBox(mn, mx);
        b->CollBox(omn, omx);
        return BBox<double, false>::IsBoxColl(mn, mx, o.origin, o.I, o.J, o.K, omn, omx);
    }
    if (ta == 2 && tb == 3) {
        V3 w;
        b->CalcCylCentDown(w);
        a->cs.CalcPntWorldToCs(base, w);
        // The axis is a direction, so unlike the base point it must not pick up the frame's
        // origin.
        a->cs.CalcVectorWorldToCs(axis, b->cs.K);
        a->CollBox(mn, mx);
        return BCyl<double, false>::IsBoxColl(base, axis, b->size.z, b->CylRadius(), mn, mx);
    }
    // Only cylinder against cylinder remains, tested directly in world space.
    V3 base2;
    a->CalcCylCentDown(base);
    b->CalcCylCentDown(base2);
    return BCyl<double, false>::IsCylColl(base, a->cs.K, a->size.z, a->CylRadius(), base2, b->cs.K, b->size.z,
                                          b->CylRadius());
}

bool ShpInst::IsEqual(const ShpInst& other) const
{
    return type == other.type && folder == other.folder && name == other.name;
}
