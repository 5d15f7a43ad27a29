// Writing the geometry object's geometry into the host, unchanged or through the real-time boolean
// with another object's volumes.
#include "core/scene/GObj.h"

void GObj::WriteOwnGeometry()
{
    m_elem.WritePolys(m_polys.pols, m_polys.uvMaps, nullptr);
    m_elem.DrawSurfaces(m_polys.surfs, m_polys.pnts);
}

bool GObj::WriteMerged(e_RTBOOL mode, bool extrude, double freezeErr, int reduce, GObj* target, const CSys<double>& cs,
                       bool polyLine, double tol, st_UV_OPTIONS* uv, double mergeAngle)
{
    // 1. Off: everything added anew into this object's own elements.
    if (mode == RTBOOL_OFF) {
        for (int k = 0; k < m_polys.pnts.elemI.m_count; ++k) m_polys.pnts.elemI.m_array[k] = -1;
        WriteOwnGeometry();
        return true;
    }
    if (target == nullptr || target->m_volumes == nullptr) return true;

    // 2. to 4. The result bound to the target's elements. Nothing reaches the host when memory ran
    // short on the way (the boolean reports it; the tool's sweep and the reduction only count it).
    const AllocFailWatch watch;
    Elements& out = target->m_elem;
    Polys res(out);
    DynamicArray<int> removed;
    if (extrude && mode == RTBOOL_ADD) {
        // The slices write their results themselves; the result stays empty and is written so.
        if (polyLine) {
            target->SlicePolyLine(m_curs, 1, freezeErr, tol);
        } else {
            // The cutting solids are swept from copies of this object's mesh and curves, so a
            // write leaves them as they were (the sweep moves its profile).
            GObj tool(target->m_elem);
            Polys profile(m_polys);
            Curs all(m_curs);
            tool.extrudeCursPolysOnUCStoFitVolumes(&profile, &all, freezeErr, cs, *target, tol, uv);
            target->SliceWithPolygons(tool.m_polys, tol);
        }
    } else if (extrude) {
        // Swept from copies likewise.
        GObj tool(target->m_elem);
        Polys profile(m_polys);
        // Closed curves as they are; open ones closed by a straight segment, or left out.
        Curs closed(m_curs);
        DynamicArray<int> unclosable;
        for (int i = 0; i < closed.curs.Count(); ++i) {
            Cur* c = closed.curs[i];
            if (c != nullptr && !c->IsClosed() && !c->CloseCurve()) unclosable.Add(i, 4);
        }
        closed.curs.Delete(unclosable);
        tool.extrudeCursPolysOnUCStoFitVolumes(&profile, &closed, freezeErr, cs, *target, tol, uv);
        if (!target->m_volumes->BooleanRT_UV(res, &removed, tool.m_polys, nullptr, mode, tol)) return false;
    } else if (!target->m_volumes->BooleanRT_UV(res, &removed, m_polys, nullptr, mode, tol)) {
        return false;
    }

    // 5. The point-to-polygon table afresh.
    res.polTopo.Reset();
    res.surfTopo.Reset();
    res.polTopo.AllocPntPolI();

    // 7. Reduced: the replaced polygons nulled, compacted, the reduced ones added back.
    if (reduce != 0) {
        Polys reduced(out);
        DynamicArray<int> replaced;
        res.ReducePolysUV(reduced, replaced, true, true, mergeAngle);
        res.uvMaps.SetPolNull(replaced);
        for (int k = 0; k < replaced.m_count; ++k) {
            const int p = replaced.m_array[k];
            if (p < 0 || p >= res.pols.Count()) continue;
            delete res.pols.m_array[p];
            res.pols.m_array[p] = nullptr;
        }
        res.ShrinkPolNull();
        res.AddPolysEqualPntsUV(reduced);
    }
    if (watch.Failed()) return false;

    // 6. The replaced host elements go; 8. the result is written, whole with its surfaces.
    out.Remove(removed);
    out.WritePolys(res.pols, res.uvMaps, nullptr);
    if (reduce == 0) out.DrawSurfaces(res.surfs, res.pnts);
    return true;
}
