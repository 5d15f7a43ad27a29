// The patch tool and its zones: chains of open edges and the drawing of the holes.
#include "core/tools/PatchTool.h"

#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Pol.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/scene/GObj.h"

#include <new>

// ---- PatchZone ----

PatchZone::PatchZone(EditTool& tool, const GeomPick<double>& pick)
{
    m_tool = &tool;
    // A refused pick leaves m_chain empty, which PatchTool::AddPick takes as the sign to drop the
    // zone.
    AddPick(pick);
}

// Curve segments pass without an open-edge test; only surface edges are checked against o's mesh.
bool PatchZone::IsUsablePick(const GeomPick<double>& pick, const GObj& o)
{
    if (pick.IsCurSegT()) return true;
    if (pick.IsSurfEdgI()) return o.m_polys.IsSurfEdgOpen(pick, false);
    return false;
}

int PatchZone::AddPick(const GeomPick<double>& pick)
{
    const GObj* o = GObjC();
    if (!o) return -1;
    const PosHPick tmpl;
    // An edge that meets the chain's head reverses the chain first, so the new entry is still
    // appended: with A-B, B-C in place, edge A-D gives C-B, B-A, A-D and returns 2. Indices taken
    // before may then name other edges. A closed chain takes nothing more.
    return ChainHPick::AddEdgPickToChain(m_chain, m_positions, tmpl, o->PickSeg(pick), pick);
}

bool PatchZone::ExportPicks(Container<GeomPick<double>>& out) const { return ChainHPick::ExportPicks(m_chain, out); }

int PatchZone::PickedI(const GeomPick<double>& pick) const { return ChainHPick::PickedI(m_chain, GObjC(), pick); }

void PatchZone::Draw(Viewport& vp, const fc_DrawZoneFlag&, int) const
{
    ChainHPick::Draw(m_chain, GObjC(), vp, IsEnabled());
}

// ---- PatchTool ----

PatchTool::PatchTool(Snap& snap)
{
    m_snap = static_cast<const Snap*>(&snap);
    Reset();
}

int PatchTool::AddPick(const GeomPick<double>& pick, int)
{
    const GObj* o = GObjM();
    if (!o || !PatchZone::IsUsablePick(pick, *o)) return -1;
    // The first zone that accepts the edge keeps it, so an edge linking two zones extends only the
    // earlier one; they are not merged.
    for (int i = 0; i < m_zones.Count(); ++i)
        if (Zone* z = m_zones[i]; z && z->AddPick(pick) >= 0) {
            m_zonesBoxValid = false;
            return i;
        }
    PatchZone* z = new (std::nothrow) PatchZone(*this, pick);
    if (z && z->m_chain.Count() == 0) {
        // A pick naming no segment of the engine's geometry starts nothing.
        delete z;
        return -1;
    }
    if (!z || !AppendZone(z)) return -1;
    return m_zones.Count() - 1;
}

void PatchTool::DrawHoles(Viewport& vp) const
{
    const GObj* o = GObjM();
    if (!o) return;
    const Polys& mesh = o->m_polys;
    for (int p = 0; p < mesh.pols.Count(); ++p) {
        const Pol* pol = mesh.pols[p];
        if (!pol || !pol->pnts) continue;
        const DynamicArray<int>& c = pol->chain;
        const VectorArray<Vec3<double>, double>& pos = pol->pnts->pos;
        for (int k = 0; k < c.m_count; ++k) {
            // The modulo closes the polygon: with 4 corners, k = 3 pairs the last corner with the
            // first.
            const int a = c.m_array[k], b = c.m_array[(k + 1) % c.m_count];
            // Must come before the raw m_array reads below, which use a and b unchecked.
            if (a < 0 || b < 0 || a >= pos.m_count || b >= pos.m_count) continue;
            if (mesh.IsPolEdgOpen(p, k, true)) vp.DRAW_LINE(pos.m_array[a], pos.m_array[b], BRUSH_DARK_GREEN);
        }
    }
    for (int s = 0; s < mesh.surfs.Count(); ++s) {
        const Surf* surf = mesh.surfs[s];
        if (!surf) continue;
        for (int ih = 0; ih < surf->IhCount(); ++ih) {
            const Container<BaseSegment<double>>& loop = (*surf)[ih];
            // Empty slots are passed over before the edge is looked up by surface, loop and
            // position.
            for (int e = 0; e < loop.Count(); ++e)
                if (loop[e] && mesh.IsSurfEdgOpen(s, ih, e, false)) vp.DRAW_NSEG(*loop[e], BRUSH_DARK_GREEN);
        }
    }
}
