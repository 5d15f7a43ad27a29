// CloneElements, BoxShapeLibrary and ClonePolZone: the clone objects' input cube, recorded copies,
// box library and polygon zone.
#include "testing/library/CloneFixtures.h"

#include <cstdint>

#include "core/mesh/surfaces/NSurf.h"

// Supplies the clone tests with input geometry, a shape library and a polygon pick zone, and
// records what gets drawn. CloneElements hands out made-up handles that are positions in its own
// record lists, so DrawElem can turn the point handles it receives back into indices of drawnPnts.
// BoxShapeLibrary answers for its items with one shared box shape, and the two Add functions
// append a flat patch or quad to an existing mesh.
void CloneElements::SetBoxInput(const Vec3<double>& size, const Vec3<double>& offset)
{
    ResetIn();
    const double x = size.x, y = size.y, z = size.z;
    const Vec3<double> c[8] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0}, {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
    for (const Vec3<double>& p : c) inPnts.Add(p + offset, 8);
    // Each face winds so that the right-hand rule points out of the box: 0, 3, 2, 1 runs (0,0,0),
    // (0,y,0), (x,y,0), (x,0,0) and faces -z.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (const auto& f : faces) elemPnts.AddRowOf(f, 4);
}

Elements::HostPnt CloneElements::DrawPnt(const Vec3<double>& p)
{
    drawnPnts.push_back(p);
    // The handle is the index plus one, so the first point gets 1 and no drawn point has a null
    // handle; DrawElem subtracts the one again.
    return reinterpret_cast<HostPnt>(static_cast<std::uintptr_t>(drawnPnts.size()));
}

Elements::HostPol CloneElements::DrawElem(int source, const DynamicArray<HostPnt>& pnts)
{
    Drawn d{source, {}};
    for (int k = 0; k < pnts.m_count; ++k)
        d.pnts.push_back(static_cast<int>(reinterpret_cast<std::uintptr_t>(pnts.m_array[k])) - 1);
    drawnElems.push_back(d);
    return reinterpret_cast<HostPol>(static_cast<std::uintptr_t>(drawnElems.size()));
}

void CloneElements::WriteOldPntMaps(const DynamicArray<HostPnt>& pnts, const DynamicArray<HostPol>& pols)
{
    oldPntMaps.emplace_back(pnts.m_count, pols.m_count);
}

BoxShapeLibrary::BoxShapeLibrary(int count, const Vec3<double>& size)
    : m_count(count), m_shape(new Shape3D(m_shapeElems, LIB_ELEMENT))
{
    MakeBoxShape(*m_shape, size);
    m_shape->m_id.type = LIB_ELEMENT;
    m_shape->m_id.folder.SetString("boxes");
    m_shape->m_id.name.SetString("box.s3d");
}

bool BoxShapeLibrary::CurShapeSize(Vec3<double>& size) const
{
    // SetCurPreset stores any index, so the range is checked on reading: with 3 items, a current
    // item of 5 or -1 returns false and leaves size untouched.
    if (!IsPresetValid(m_cur)) return false;
    size = m_shape->m_size;
    return true;
}

Shape3D* BoxShapeLibrary::ShapeM() const { return IsPresetValid(m_cur) ? m_shape.get() : nullptr; }

const Polys* BoxShapeLibrary::CurShapeMesh() const { return IsPresetValid(m_cur) ? &m_shape->m_mesh : nullptr; }

void AddClonePatch(Polys& polys, const Vec3<double>& size)
{
    const Vec3<double> corners[4] = {Vec3<double>(0, 0, 0), Vec3<double>(0, size.y, 0), Vec3<double>(size.x, 0, 0),
                                     Vec3<double>(size.x, size.y, 0)};
    const int first = polys.pnts.Count();
    for (const Vec3<double>& c : corners) polys.pnts.AddPoint(c, 4);
    // The indices below assume four consecutive new points, so the surface is not built if the
    // count grew by anything else.
    if (polys.pnts.Count() != first + 4) return;
    NSurf* b = new NSurf(polys.pnts);
    NurbsSurface<double>& s = *b->surface;
    s.Pw.Alloc(2, 2);
    s.pntIdx.Alloc(2, 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // The corners are listed in grid order, with i along x and j along y: i = 1, j = 0
            // picks corner 2, (size.x, 0, 0), and mesh point first + 2. The weight of 1 leaves the
            // position unscaled.
            const Vec3<double> p = corners[2 * i + j];
            s.Pw.rows[i][j] = Vec4<double>(p.x, p.y, p.z, 1);
            s.pntIdx.rows[i][j] = first + 2 * i + j;
        }
    s.knotU.AllocDefKnot(1, KNOT_CLAMPED, 2);
    s.knotV.AllocDefKnot(1, KNOT_CLAMPED, 2);
    s.AllocEdgSeg();
    s.RefreshBox();
    polys.surfs.Move(b, 1);
}

void AddCloneQuad(Polys& polys, const Vec3<double>& lo, const Vec3<double>& hi)
{
    // These run around the outline, unlike the grid order in AddClonePatch, because a polygon
    // joins its points in sequence; the same order taken from there would cross itself.
    const Vec3<double> corners[4] = {Vec3<double>(lo.x, lo.y, lo.z), Vec3<double>(lo.x, hi.y, lo.z),
                                     Vec3<double>(hi.x, hi.y, lo.z), Vec3<double>(hi.x, lo.y, lo.z)};
    const int first = polys.pnts.Count();
    for (const Vec3<double>& c : corners) polys.pnts.AddPoint(c, 4);
    if (polys.pnts.Count() != first + 4) return;
    const int chain[4] = {first, first + 1, first + 2, first + 3};
    polys.AddPol(chain, 4, 4);
}

ClonePolZone::ClonePolZone(EditTool& tool, const GeomPick<double>& pick) : Zone(tool) { AddPick(pick); }

int ClonePolZone::AddPick(const GeomPick<double>& pick)
{
    // A pick that is not a polygon and one already held both give -1, so callers cannot tell a
    // duplicate from a refusal.
    if (!pick.IsPol() || PickedI(pick) >= 0) return -1;
    GeomPick<double>* copy = pick.Clone();
    if (!copy || !m_picks.Move(copy, 4)) return -1;
    return m_picks.Count() - 1;
}

bool ClonePolZone::ExportPicks(Container<GeomPick<double>>& out) const
{
    for (int k = 0; k < m_picks.Count(); ++k) {
        GeomPick<double>* copy = m_picks[k] ? m_picks[k]->Clone() : nullptr;
        // On failure the copies already moved stay in out, so a false result can come with a
        // partial list.
        if (!copy || !out.Move(copy, m_picks.Count())) return false;
    }
    return true;
}

int ClonePolZone::PickedI(const GeomPick<double>& pick) const
{
    for (int k = 0; k < m_picks.Count(); ++k)
        if (m_picks[k] && m_picks[k]->IsEqualItem(pick)) return k;
    return -1;
}
