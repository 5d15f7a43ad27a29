// WinDoor: the window and door builder: the wall's depth by rays (CalculateWallDepth), the drill's
// corners (CalculateWallDrillCorners), the layers fitted and placed (CalculateWindDoors).
#include "core/library/WinDoor.h"

#include "core/curves/BMaterial.h"
#include "core/library/Shape3D.h"
#include "core/mesh/CutEdg.h"
#include "core/scene/GObj.h"
#include "core/tools/RectTool.h"
#include "core/tools/UcsBut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

// Measures the wall behind an opening, builds the mesh that drills it and places the layers'
// shapes in the builder's own mesh. CreateWinDoor runs the steps in the order they need:
// CalculateWallDepth leaves the depth, the wall faces and the outlines in members,
// CalculateWallDrillCorners reads those and adds the side angles, and CalculateWindDoors uses the
// depth and the angles. Run out of order, a step would work on values left from before. The
// shapes, offsets and turns are parallel arrays indexed by layer, kept as bare pointers, so the
// caller's arrays must outlive the builder's use of them.
WinDoor::WinDoor(Elements& elements, GObj* volumes, RectCorn& corner, DynamicArray<Shape3D*>& shapes, double* offsets,
                 int* turns)
    : _PrimObj(elements), m_volumesObj(volumes), m_shapes(&shapes), m_offsets(offsets), m_turns(turns)
{
    m_corner = &corner;
    m_drillUV.SizeU = 1.0;
    m_drillUV.SizeV = 1.0;
    m_drillUV.Ratio = 1.0;
}

void WinDoor::TurnFraction(double& u, double& v, int turns)
{
    // The new u is held in nu because v takes the old u first. One turn takes (0.25, 0) to (1,
    // 0.25), a second takes that to (0.75, 1).
    for (int i = ReduceTurns(turns); i > 0; --i) {
        const double nu = 1.0 - v;
        v = u;
        u = nu;
    }
}

// The absolute value keeps the lower bound at or below 0, which std::clamp requires. With depth
// 0.3, an offset of -0.5 becomes -0.3 and 0.1 becomes 0.
double WinDoor::ClampDrillOffset(double offset, double depth) { return std::clamp(offset, -std::fabs(depth), 0.0); }

double WinDoor::SmallestPositive(const DynamicArray<double>& samples)
{
    // Zero can stand for "none yet" because only samples above 0 are accepted: 0, 0.4, -1, 0.25
    // gives 0.25.
    double best = 0.0;
    for (int i = 0; i < samples.m_count; ++i)
        if (samples[i] > 0.0 && (best == 0.0 || samples[i] < best)) best = samples[i];
    return best;
}

double WinDoor::FindCornerOffset(int adjacent, double offset, double angle) const
{
    // The zero angle is turned away here because its tangent would be a zero divisor. At a right
    // angle tan(angle / 2) is 1, so the result equals the offset.
    if (adjacent == -1 || m_nearElem == -1 || angle == 0.0) return 0.0;
    return offset / std::tan(angle / 2.0);
}

void WinDoor::WalkRayHits(DynamicArray<RayObjCut>& hits, const V3& z, DynamicArray<int>& nearElems,
                          DynamicArray<int>& farElems, DynamicArray<double>& samples)
{
    RayObjCut* h = hits.m_array;
    // Sorts the caller's array in place. The stable sort keeps hits at equal distance in the order
    // they arrived, so the element lists come out the same each time.
    std::stable_sort(h, h + hits.m_count, [](const RayObjCut& a, const RayObjCut& b) { return a.t < b.t; });
    const V3 back(-z.x, -z.y, -z.z);
    for (int i = 0; i < hits.m_count; ++i) {
        if (h[i].norm.Length2() == 0.0) continue;  // no face direction: neither face
        if (h[i].norm.Angle(z) < kFaceAngle) {
            nearElems.Add(h[i].elemI, 8);
        } else if (h[i].norm.Angle(back) < kFaceAngle) {
            farElems.Add(h[i].elemI, 8);
            samples.Add(h[i].t, 8);
            // Stopping at the first far face keeps a second wall behind this one out of the depth
            // and the face lists.
            return;
        }
    }
}

namespace {

void ChooseFace(const DynamicArray<int>& elems, const CVolumes* volumes, int32_t& elem, int32_t& vol, int32_t& pol)
{
    // All three are cleared first, so an empty list cannot leave a face from an earlier run. The
    // element can be known while volume and polygon stay -1, which is why NearFaceMesh tests each
    // of them.
    elem = vol = pol = -1;
    int common = -1;
    if (!ArrayFindCommonItemSorted(elems.m_array, elems.m_count, common)) return;
    elem = common;
    int v = -1, p = -1;
    if (volumes != nullptr && volumes->LocateElemPol(v, p, common)) {
        vol = v;
        pol = p;
    }
}

}  // namespace

void WinDoor::SetDepthAndFaces(const DynamicArray<int>& nearElems, const DynamicArray<int>& farElems,
                               const DynamicArray<double>& samples, const CVolumes* volumes)
{
    // In mode 2 the user's depth is taken as it stands, whatever the rays found; the faces are
    // still chosen from the hits because the corner search needs them.
    m_depth = m_drillMode == 2 ? m_drillDepth : SmallestPositive(samples);
    ChooseFace(nearElems, volumes, m_nearElem, m_nearVol, m_nearPol);
    ChooseFace(farElems, volumes, m_farElem, m_farVol, m_farPol);
}

void WinDoor::CalculateWallDepth(CSys<double>& rect, Shape3D& shape, int turns, double tolerance)
{
    const V3 down(-rect.K.x, -rect.K.y, -rect.K.z);
    V3 size;
    rect.CalcDim(size);
    VectorArray<V3, double> fitted;
    shape.CalculatePolyLineInt(fitted, size);
    m_outline.m_count = 0;
    m_outlineUV.m_count = 0;
    CVolumes* volumes = m_volumesObj != nullptr ? m_volumesObj->m_volumes : nullptr;
    DynamicArray<int> nearElems, farElems;
    DynamicArray<double> samples;
    auto cast = [&](const V3& from) {
        // Without volumes no ray is cast, but the outlines are still filled by the loop below.
        if (volumes == nullptr) return;
        CRay ray(from, down);
        ray.CutRay(*volumes, tolerance);
        WalkRayHits(ray.cuts, rect.K, nearElems, farElems, samples);
    };
    if (fitted.m_count >= 2) {
        // The last fitted point closes the outline on the first, so five points give four corners.
        // World point and fraction are added as a pair, and CalculateWallDrillCorners relies on
        // index i meaning the same corner in both.
        for (int k = 0; k + 1 < fitted.m_count; ++k) {
            V3 f = fitted.m_array[k];
            TurnFraction(f.x, f.y, turns);
            const V3 world = rect.I * f.x + rect.J * f.y + rect.K * f.z + rect.origin;
            m_outline.Add(world, fitted.m_count);
            m_outlineUV.Add(f, fitted.m_count);
            cast(world);
        }
    }
    // The centre ray can still yield a depth and faces when the outline is too short to cast its
    // own.
    cast(rect.I * 0.5 + rect.J * 0.5 + rect.origin);
    SetDepthAndFaces(nearElems, farElems, samples, volumes);
}

namespace {

using V3 = Vec3<double>;

// A zero vector stays zero here, where a plain division would give NaN components.
V3 UnitOr0(V3 v)
{
    const double l = v.Length();
    return l > 0.0 ? v / l : V3(0.0, 0.0, 0.0);
}

int CornTag(const RectCorn& corner, int tag)
{
    const Tag* t = corner.TagValueAt(tag);
    return t ? t->Int() : 0;
}

void ShowButton(SSlave<UcsBut>& but, bool on)
{
    if (UcsBut* b = but.Obj()) b->m_shown = on;
}

// The incidence table of every polygon, rebuilt.
void RebuildTopo(Polys& mesh)
{
    mesh.polTopo.Reset();
    mesh.polTopo.AllocPntPolI();
}

}  // namespace

bool WinDoor::CreateWinDoor(SObject<Polys>& drill, CSys<double>& rect, double tolerance)
{
    CSys<double> r = rect;
    r.K = UnitOr0(r.K);
    if (m_shapes == nullptr) return false;
    // The first layer with a shape sets the outline, turn and offset of the drill, while
    // CalculateWindDoors later places every layer that has a shape.
    int j = 0;
    while (j < m_shapes->m_count && (*m_shapes)[j] == nullptr) ++j;
    if (j == m_shapes->m_count) return false;
    Shape3D& shape = *(*m_shapes)[j];
    const int turns = m_turns ? m_turns[j] : 0;
    CalculateWallDepth(r, shape, turns, tolerance);
    CalculateWallDrillCorners(drill, shape, r, turns, m_offsets ? m_offsets[j] : 0.0, tolerance);
    CalculateWindDoors(r, tolerance);
    return true;
}

// A non-null result guarantees that pols[m_nearPol] exists and has points, so callers index it
// without testing again.
CutEdg* WinDoor::NearFaceMesh() const
{
    if (m_volumesObj == nullptr || m_volumesObj->m_volumes == nullptr) return nullptr;
    CVolumes& vols = *m_volumesObj->m_volumes;
    if (m_nearElem == -1 || m_nearVol < 0 || m_nearVol >= vols.objs.Count()) return nullptr;
    CutEdg* mesh = vols.objs[m_nearVol];
    if (mesh == nullptr || m_nearPol < 0 || m_nearPol >= mesh->pols.Count()) return nullptr;
    const Pol* pol = mesh->pols[m_nearPol];
    return pol != nullptr && pol->chain.m_count > 0 ? mesh : nullptr;
}

double WinDoor::FindCornerAngle(int& adjacent, CSys<double>&, V3& a, V3& b, double tolerance)
{
    adjacent = -1;
    RectCorn* corner = m_corner.Obj();
    if (corner == nullptr || corner->EnabledValue() == 0) return 0.0;
    CutEdg* mesh = NearFaceMesh();
    if (mesh == nullptr) return 0.0;
    // The edge lookup below needs an incidence entry for each point, so the table is rebuilt when
    // its count does not match the points.
    if (mesh->polTopo.pntPolI.Count() != mesh->pnts.Count()) RebuildTopo(*mesh);
    const Pol& nearPol = *mesh->pols[m_nearPol];
    const int n = nearPol.chain.m_count;
    double best = std::numeric_limits<double>::max();
    DynamicArray<PolEdgPntI> found;
    for (int i = 0; i < n; ++i) {
        if (!nearPol.IsPolEdgOnLine(i, a, b, tolerance)) continue;
        found.m_count = 0;
        // The modulo closes the loop: on a four-point face, edge 3 joins chain[3] to chain[0].
        mesh->polTopo.TwoPntIncidPolys(nearPol.chain[i], nearPol.chain[(i + 1) % n], found, true);
        for (int k = 0; k < found.m_count; ++k) {
            const PolEdgPntI& e = found[k];
            // The near face lies on its own edge too and would otherwise be compared with itself.
            if (e.pol == m_nearPol) continue;
            const double angle = mesh->CalculateTwoPolygonsAngle(m_nearPol, e.pol, i, e.edg);
            if (angle < best) {
                best = angle;
                adjacent = e.pol;
            }
        }
    }
    // With no neighbour found, best still holds the largest double, so 0 is returned in its place.
    return adjacent == -1 ? 0.0 : best;
}

void WinDoor::FindCornerEdgNorm(V3& normal, int adjacent)
{
    if (adjacent == -1) return;
    CutEdg* mesh = NearFaceMesh();
    if (mesh == nullptr || adjacent < 0 || adjacent >= mesh->pols.Count() || mesh->pols[adjacent] == nullptr) return;
    DynamicArray<int> pair;
    pair.Add(m_nearPol, 2);
    pair.Add(adjacent, 2);
    VectorArray<V3, double> normals;
    if (mesh->CalculatePolysNormals(normals, pair) != 2) return;
    mesh->EdgeNormal(normal, normals[0], normals[1], nullptr);
}

void WinDoor::CalculateWallDrillCorners(SObject<Polys>& drill, Shape3D&, CSys<double>& rect, int, double offset,
                                        double tolerance)
{
    RectCorn* corner = m_corner.Obj();
    // Angles, flags and buttons are cleared before the early returns, so a wall that has since
    // gone leaves no corner from the last run.
    m_leftAngle = m_rightAngle = 0.0;
    if (corner != nullptr) {
        corner->m_foundLeft = corner->m_foundRight = false;
        ShowButton(corner->m_butLeft, false);
        ShowButton(corner->m_butRight, false);
    }
    const CVolumes* vols = m_volumesObj != nullptr ? m_volumesObj->m_volumes : nullptr;
    int polygons = 0;
    // The count only has to show whether there is any polygon at all, so the loop ends at the
    // first mesh that has some.
    for (int v = 0; vols != nullptr && v < vols->objs.Count() && polygons == 0; ++v)
        if (const CutEdg* o = vols->objs[v]) polygons += o->pols.Count();
    if (polygons == 0) return;

    // Extrusion directions, and the points on the rectangle's left and right sides.
    const int n = m_outline.m_count;
    VectorArray<V3, double> dirs;
    for (int i = 0; i < n; ++i) dirs.Add(rect.K, n);
    if (corner != nullptr && corner->EnabledValue() != 0) {
        struct Side {
            V3 a, b;
            double* angle;
            bool* found;
            SSlave<UcsBut>* button;
            int tag;
            double u;
        };
        // The pointers let one loop fill either side's angle, flag and button. The last entry is
        // the side's u fraction, 0 on the left and 1 on the right.
        Side sides[2] = {
            {rect.origin, rect.origin + rect.J, &m_leftAngle, &corner->m_foundLeft, &corner->m_butLeft, RectCorn::kLeft,
             0.0},
            {rect.origin + rect.I, rect.origin + rect.I + rect.J, &m_rightAngle, &corner->m_foundRight,
             &corner->m_butRight, RectCorn::kRight, 1.0},
        };
        for (Side& s : sides) {
            if (m_nearElem == -1) continue;
            int adjacent = -1;
            *s.angle = FindCornerAngle(adjacent, rect, s.a, s.b, tolerance);
            if (adjacent == -1) continue;
            *s.found = true;
            ShowButton(*s.button, true);
            // The angle, flag and button are set for a corner that was found even when its tag is
            // off; the tag decides only whether the drill is mitred.
            if (CornTag(*corner, s.tag) == 0) continue;
            // Starts as the straight direction, so if FindCornerEdgNorm leaves it alone the side
            // is extruded straight.
            V3 mitre = rect.K;
            FindCornerEdgNorm(mitre, adjacent);
            // Only points on the side itself take the mitre. For corners with u 0, 1, 1, 0 the
            // left side changes points 0 and 3. The tolerance is applied here to a fraction of the
            // width, not to a length.
            for (int i = 0; i < n; ++i)
                if (std::fabs(m_outlineUV[i].x - s.u) < tolerance) dirs[i] = mitre;
        }
    }

    // This return comes after the corner search, so the buttons and angles are up to date even
    // with the drill off.
    if (m_drillMode == 0 || m_depth == 0.0 || m_depth == std::numeric_limits<double>::max() || n < 3) return;
    Polys* mesh = drill.Obj();
    if (mesh == nullptr) {
        mesh = new (std::nothrow) Polys(m_elem);
        if (mesh == nullptr) return;
        drill.SetObj(mesh);
    }
    mesh->Reset();
    DynamicArray<int> idx;
    for (int i = 0; i < n; ++i) idx.Add(i, n);
    if (!mesh->AddPol(m_outline, idx, 1)) return;
    // The front faces out of the wall, the prism runs into it.
    VectorArray<V3, double> front;
    DynamicArray<int> first;
    first.Add(0, 1);
    // The extrusion lengths below are negative along K, so the front polygon must face along K for
    // the prism to come out with consistent faces.
    if (mesh->CalculatePolysNormals(front, first) == 1 && front[0].Dot(rect.K) < 0.0) mesh->FlipPolygonUV(0);
    if (m_nearElem != -1) mesh->pols[0]->elemI = m_nearElem;
    mesh->AlignPolygonUV(0, rect.I);
    RebuildTopo(*mesh);

    const double depth = std::fabs(m_depth);
    // With depth 0.3 and offset -0.1 the stages run -0.1 and then -0.2. An offset of -0.5 is
    // clamped to -0.3, so the first stage takes the whole depth and there is no second.
    const double off = ClampDrillOffset(offset, depth);
    if (off < 0.0) {
        // First stage to the layer's offset; a stage reaching the far face ends the drill.
        const double firstLength = off > -depth ? off : -depth;
        DynamicArray<int> caps, walls;
        mesh->ExtrudePolysUV(&caps, &walls, firstLength, &first, &dirs, false, &m_drillUV, 0);
        if (m_farElem != -1)
            for (int i = 0; i < walls.m_count; ++i) mesh->pols[walls[i]]->elemI = m_farElem;
        if (off > -depth) {
            // Only the first stage's cap in the table: its edges are the open ones to extrude.
            mesh->polTopo.Reset();
            mesh->polTopo.AllocPntPolI(caps);
            VectorArray<V3, double> dirs2;
            // Writes the n directions twice: with four corners, entry 4 + i repeats entry i, so
            // the second stage keeps the mitres of the first.
            for (int r = 0; r < 2; ++r)
                for (int i = 0; i < n; ++i) dirs2.Add(dirs[i], 2 * n);
            mesh->ExtrudePolysUV(nullptr, nullptr, -depth - off, &caps, &dirs2, true, &m_drillUV, 0);
            mesh->ShrinkPolNull();
        }
    } else {
        mesh->ExtrudePolysUV(nullptr, nullptr, -depth, &first, &dirs, false, &m_drillUV, 0);
    }
    // The table was made before the extrusion, or narrowed to the caps, so it has to be rebuilt to
    // cover the walls and ends added since.
    RebuildTopo(*mesh);
}

void WinDoor::CalculateWindDoors(CSys<double>& rect, double tolerance)
{
    if (m_shapes == nullptr) return;
    const RectCorn* corner = m_corner.Obj();
    const bool enabled = corner != nullptr && corner->EnabledValue() != 0;
    const bool left = enabled && CornTag(*corner, RectCorn::kLeft) != 0;
    const bool right = enabled && CornTag(*corner, RectCorn::kRight) != 0;
    for (int j = 0; j < m_shapes->m_count; ++j) {
        Shape3D* shape = (*m_shapes)[j];
        // Skipping keeps j in step with the layer, so the offsets and turns still match their
        // shapes.
        if (shape == nullptr) continue;
        const double offset = m_offsets ? m_offsets[j] : 0.0;
        const int turns = m_turns ? m_turns[j] : 0;
        // An angle of 0 means no corner was found on that side, and testing it also avoids a zero
        // divisor.
        const double l = left && m_leftAngle != 0.0 ? offset / std::tan(m_leftAngle / 2.0) : 0.0;
        const double r = right && m_rightAngle != 0.0 ? offset / std::tan(m_rightAngle / 2.0) : 0.0;
        const bool frontWall = shape->m_variant == 0 || shape->m_variant == -1;

        CSys<double> frame = rect;
        // The frame follows the offset into the wall and its sides follow the mitres. For a width
        // of 2, offset -0.1 and a right angle on the left only, l is -0.1: the origin moves 0.1
        // outwards and the width becomes 2.1.
        if (frontWall && offset != 0.0) {
            frame.origin += frame.K * offset;
            const V3 ux = UnitOr0(frame.I);
            if (l != 0.0) frame.origin += ux * l;
            if (l != 0.0 || r != 0.0) frame.I = ux * (frame.I.Length() - l - r);
        }
        // Each turn covers the same rectangle from its next corner. A point (u, v) of the turned
        // frame lies at (1 - v, u) of the old one, the same mapping as TurnFraction, so the shape
        // stays aligned with the drilled outline.
        for (int t = ReduceTurns(turns); t > 0; --t) {
            frame.origin += frame.I;
            const V3 x = frame.I;
            frame.I = frame.J;
            frame.J = V3(-x.x, -x.y, -x.z);
        }
        // The lengths must be read before the axes are made unit below, or the size would be lost.
        const double ownDepth = shape->m_size.z > 0.0 ? shape->m_size.z : frame.K.Length();
        const V3 size(frame.I.Length(), frame.J.Length(), frontWall ? ownDepth : m_depth);
        frame.I = UnitOr0(frame.I);
        frame.J = UnitOr0(frame.J);
        frame.K = UnitOr0(frame.K);

        Vec4<double> angles(0.0, 0.0, 0.0, 0.0);
        // The index is the side of the turned frame that the wall corner falls on. Unturned, right
        // is 1 and left is 3; after one turn they are 0 and 2.
        if (right) angles[ReduceTurns(5 - turns)] = m_rightAngle;
        if (left) angles[ReduceTurns(7 - turns)] = m_leftAngle;
        // The returned interval confines the material remap to what this layer added, so earlier
        // layers keep theirs.
        const Interval1D placed = shape->_TransfWinDoor(m_polys, frame, &angles, size, m_instanceMode, tolerance);
        if (shape->m_elements != nullptr) {
            m_polys.RemapMat(placed, shape->m_elements->mats);
        } else {
            m_polys.RemapMat(placed, Container<BMaterial>());
        }
    }
}
