// RoofShapes, RoofStatistic and the laying helpers PlaceShingle, CopyShingle, ShingleMat; the
// shingled roof's mesh (BuildMesh).
#include "core/library/ShingleRoof.h"

#include "core/foundation/SysIO.h"
#include "core/library/RoofEdge.h"
#include "core/library/RoofPolygon.h"
#include "core/library/Shape3D.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/Polys.h"

bool RoofShapes::HasGeometry(const Shape3D* shape)
{
    if (!shape) return false;
    const Polys& m = shape->m_mesh;
    return m.pnts.Count() > 0 || m.pols.Count() > 0 || m.surfs.Count() > 0 || m.insts.Count() > 0;
}

RoofShapes::RoofShapes(_ParamObj* obj)
{
    if (!obj) return;
    // The order of this table is the subtype number, so m_variant indexes it directly: 0 sets
    // regular, 3 sets top, 9 sets bargeRight. Reordering the entries would put shapes in the wrong
    // slots.
    Shape3D** fields[10] = {&regular, &left,  &right,    &top,       &topStart,
                            &topEnd,  &slope, &slopeEnd, &bargeLeft, &bargeRight};
    for (int i = 0; i < obj->m_listShapes.Count(); ++i) {
        Shape3D* s = dynamic_cast<Shape3D*>(obj->m_listShapes[i]);
        if (!s) continue;
        // Variant 10 is collected rather than replaced, so several connectors can coexist; a
        // variant outside 0 to 10 is ignored.
        if (s->m_variant >= 0 && s->m_variant < 10) *fields[s->m_variant] = s;
        else if (s->m_variant == 10) connectors.Add(s, 4);
    }
    // The fallbacks below need a regular shape; without one, left and right stay as the list gave
    // them, even under a drifting preset.
    if (!regular) return;
    const ShinglesPreset* preset = dynamic_cast<const ShinglesPreset*>(obj->m_preset);
    const bool drift = preset && preset->m_values[ShinglesPreset::DriftX] != 0;
    if (!left || drift) left = regular;
    if (!right || drift) right = regular;
}

RoofStatistic::RoofStatistic() { Reset(); }

void RoofStatistic::Reset()
{
    // The counts are emptied and refilled with one zero per subtype, so a subtype can index them
    // at once. Areas and angles stay empty and grow by one entry per roof polygon.
    shingleCounts.m_count = cutCounts.m_count = 0;
    for (int i = 0; i < RoofShapes::kSubtypes; ++i) {
        shingleCounts.Add(0, RoofShapes::kSubtypes);
        cutCounts.Add(0, RoofShapes::kSubtypes);
    }
    polygonAreas.m_count = slopeAngles.m_count = 0;
}

void PlaceShingle(Polys& mesh, const CSys<double>& cs)
{
    mesh.TransfRightCStoPlatfCS(cs);
    // The host's rule turns the mesh over by the host's handedness; the builder's by the frame's
    // alone (Angle answers -1 for a zero vector: a zero axis never turns it over).
    SysIO* io = sys.ObjDefer();
    // Without a SysIO the LightWave rule applies.
    const bool lightWave = (io ? io->HostBuild() : SysIO::HostBuild_LightWave) == SysIO::HostBuild_LightWave;
    constexpr double kQuarter = 1.5707963267948966;
    const bool hostTurned = cs.K.Angle(lightWave ? cs.J.Cross(cs.I) : cs.I.Cross(cs.J)) > kQuarter;
    const bool outward = cs.K.Angle(cs.I.Cross(cs.J)) > kQuarter;
    if (hostTurned != outward) mesh.FlipPolysUV();
}

void CopyShingle(Polys& copy, const Shape3D& shape)
{
    copy.Copy(shape.m_mesh, true);
    // The remap covers every polygon of the copy, so it has to follow the Copy. A shape without
    // elements keeps its material indices as they are.
    if (shape.m_elements) copy.RemapMat(Interval1D{0, copy.pols.Count()}, shape.m_elements->mats);
}

int ShingleMat(Elements& to, const Shape3D& shape, int matI)
{
    if (!shape.m_elements || matI < 0 || matI >= shape.m_elements->mats.Count()) return matI;
    const BMaterial* m = shape.m_elements->mats[matI];
    return m ? to.AddMatRGB(m->Value(), m->colour, shape.m_elements->mats.Count()) : matI;
}

int FindEdg_Points(Container<DynamicArray<int>>& pointEdges, int a, int b)
{
    if (a < 0 || a >= pointEdges.Count() || b < 0 || b >= pointEdges.Count()) return -1;
    const DynamicArray<int>* la = pointEdges[a];
    const DynamicArray<int>* lb = pointEdges[b];
    if (!la || !lb) return -1;
    // The order of a's list decides: with {3, 7} at a and {7, 3} at b the result is 3.
    for (int i = 0; i < la->m_count; ++i)
        for (int j = 0; j < lb->m_count; ++j)
            if (la->m_array[i] == lb->m_array[j]) return la->m_array[i];
    return -1;
}

ShingleRoof::ShingleRoof(Elements& elem, BShapeLibrary* presetLibrary, BShapeLibrary* shapeLibrary, BTool* tool)
    : _ParamObj(elem, presetLibrary, shapeLibrary, tool)
{
    // The allocation may give null, which is why the list methods test m_preset before using it.
    m_preset = new (std::nothrow) ShinglesPreset();
}

ShingleRoof::ShingleRoof(Elements& elem) : ShingleRoof(elem, nullptr, nullptr, nullptr) {}

ShingleRoof::~ShingleRoof()
{
    delete m_preset;
    // The base destructor runs after this one and must not find a pointer to the deleted preset.
    m_preset = nullptr;
}

bool ShingleRoof::AddListFile(WFILE& file, e_LibType type)
{
    if (!m_preset || !m_preset->_AddListFile_unsafe(file, type, true)) return false;
    ReAllocListShapes();
    return true;
}

bool ShingleRoof::ReplaceListFile(WFILE& file, e_LibType type)
{
    if (!m_preset) return false;
    const int i = m_preset->ListIndex();
    if (i < 0 || i >= m_preset->m_toolList.Count() || !m_preset->_ReplaceListFile_unsafe(file, type, true))
        return false;
    // Replacing leaves the other entries at their positions, so only shape i is reloaded.
    ReplaceListShape(i);
    return true;
}

bool ShingleRoof::RemoveListFile()
{
    if (!m_preset) return false;
    const int i = m_preset->ListIndex();
    if (i < 0 || i >= m_preset->m_toolList.Count()) return false;
    m_preset->m_toolList.Delete(i);
    // After removing entry 0 the selection is -1, so another call returns false until an entry is
    // selected, even if the list still has some. The shapes are rebuilt last, from the shortened
    // list.
    m_preset->SetListIndex(i - 1);
    ReAllocListShapes();
    return true;
}

void ShingleRoof::BuildShingles(Polys& out, const CSys<double>& frame, ShinglesPreset& preset, RoofShapes& shapes,
                                double tolerance, RoofStatistic* statistic)
{
    // This return comes before the reset, so statistic keeps its earlier numbers; without volumes
    // it is reset to zero counts.
    if (m_elem.PolCount() > kMaxRoofPolygons) return;
    if (statistic) statistic->Reset();
    if (!m_volumes) return;
    // The roof is laid out outward: a roof of the other handedness is turned over for the build,
    // and what is laid on it turned over with it.
    const bool otherHand = frame.K.Dot(frame.I.Cross(frame.J)) < 0;
    // out may already hold polygons; only those from this index on are turned over at the end.
    const int first = out.pols.Count();
    for (int j = 0; j < m_volumes->objs.Count(); ++j) {
        Polys* mesh = m_volumes->objs[j];
        if (!mesh) continue;
        if (otherHand) {
            mesh->FlipPolysUV();
            // The topology belongs to the winding before the flip. BuildMesh allocates it again
            // when its count does not match the points.
            mesh->polTopo.Reset();
        }
        // BuildMesh returns here even when it stops early for lack of memory, so the roof is still
        // turned back.
        BuildMesh(out, *mesh, frame, preset, shapes, tolerance, statistic);
        // Turned back: the next build starts from the roof as read.
        if (otherHand) {
            mesh->FlipPolysUV();
            mesh->polTopo.Reset();
        }
    }
    if (!otherHand || out.pols.Count() == first) return;
    DynamicArray<int> laid;
    for (int p = first; p < out.pols.Count(); ++p)
        if (out.pols[p]) laid.Add(p, out.pols.Count() - first);
    out.FlipPolysUV(laid);
}

void ShingleRoof::BuildMesh(Polys& out, Polys& mesh, const CSys<double>& frame, ShinglesPreset& preset,
                            RoofShapes& shapes, double tolerance, RoofStatistic* statistic)
{
    if (mesh.polTopo.pntPolI.Count() != mesh.pnts.Count()) {
        mesh.polTopo.Reset();
        mesh.polTopo.AllocPntPolI();
    }
    DynamicArray<int> list;
    mesh.ExportOrientedPoly(list, frame.K, RoofEdge::kHorizontalLow, 0.001);
    const int nPols = mesh.pols.Count();
    // Both tables are indexed by mesh polygon. With list {2, 5}, isRoof is true at 2 and 5, and
    // roofIndex holds 0 at 2, 1 at 5 and -1 elsewhere.
    DynamicArray<bool> isRoof;
    DynamicArray<int> roofIndex;
    for (int p = 0; p < nPols; ++p) {
        isRoof.Add(false, nPols);
        roofIndex.Add(-1, nPols);
    }
    for (int i = 0; i < list.m_count; ++i) isRoof.m_array[list[i]] = true;

    Container<RoofPolygon> roofPolygons;
    for (int i = 0; i < list.m_count; ++i) {
        // Read before the Move below, the count is the position this polygon will take.
        roofIndex.m_array[list[i]] = roofPolygons.Count();
        RoofPolygon* R = new (std::nothrow) RoofPolygon(mesh, list, list[i], frame, tolerance);
        if (!R) return;
        roofPolygons.Move(R, list.m_count);
        R->CreateRegLeftRighShingles(out, preset, shapes, tolerance, statistic);
    }
    if (statistic)
        for (int r = 0; r < roofPolygons.Count(); ++r) {
            statistic->polygonAreas.Add(mesh.CalculatePolygonArea(roofPolygons[r]->polygon), 16);
            statistic->slopeAngles.Add(roofPolygons[r]->slope, 16);
        }

    // For each mesh point, the numbers of the covered edges that end there; the passes below index
    // it by point, so its count must match the mesh.
    Container<DynamicArray<int>> pointEdges;
    for (int p = 0; p < mesh.pnts.Count(); ++p) pointEdges.Move(new (std::nothrow) DynamicArray<int>(), 256);
    if (pointEdges.Count() != mesh.pnts.Count()) return;
    Container<RoofEdge> edges;
    for (int r = 0; r < roofPolygons.Count(); ++r) {
        const RoofPolygon& R = *roofPolygons[r];
        if (R.loops.Count() == 0 || !R.loops[0]) continue;
        const int m = R.loops[0]->m_count;
        for (int i = 0; i < m; ++i) {
            const int a = R.LoopPoint(i), b = R.LoopPoint(i + 1);
            // An edge shared by two roof polygons is met twice, say as 4-9 and then 9-4; the
            // second is skipped. Edges of types outside the range below are not listed, so they
            // can be made twice, but no later pass uses them as a starting edge.
            if (FindEdg_Points(pointEdges, a, b) != -1) continue;
            RoofEdge* E = new (std::nothrow) RoofEdge(&mesh, isRoof, roofPolygons, roofIndex, a, b, frame);
            if (!E) return;
            E->tolerance = tolerance;
            const int number = edges.Count();
            edges.Move(E, 64);
            // The test relies on the covered types lying together in the enum, from kRidge to
            // kRightVerge.
            if (E->edgeType >= RoofEdge::kRidge && E->edgeType <= RoofEdge::kRightVerge) {
                pointEdges[a]->Add(number, 4);
                pointEdges[b]->Add(number, 4);
            }
        }
    }
    // Runs only once all edges are listed, as a point's list can grow until the last polygon is
    // walked. A point with three edges still gets one call, on the first edge listed.
    for (int k = 0; k < pointEdges.Count(); ++k)
        if (pointEdges[k]->m_count >= 2)
            edges[pointEdges[k]->m_array[0]]->CreateConnectShingle(out, preset, shapes, pointEdges, edges, k,
                                                                   statistic);
    // An edge is listed at both of its end points, so it is called twice, and k tells it which end
    // is meant.
    for (int k = 0; k < pointEdges.Count(); ++k)
        for (int i = 0; i < pointEdges[k]->m_count; ++i)
            edges[pointEdges[k]->m_array[i]]->CreateRidgeStartEndShingle(out, preset, shapes, pointEdges, k, statistic);
    for (int e = 0; e < edges.Count(); ++e)
        if (edges[e]->edgeType >= RoofEdge::kRidge && edges[e]->edgeType <= RoofEdge::kRightVerge)
            edges[e]->CreateRidgeShingle(out, preset, shapes, statistic);
}
