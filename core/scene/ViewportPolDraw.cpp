// The polygon drawings of the viewport: declared with the viewport, drawn here over its lines,
// where the polygon type is known.
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Pol.h"

namespace {
// The position of chain entry k, or false for an index outside the mesh's points.
bool CornerPos(const Pol& p, int k, Vec3<double>& out)
{
    const int i = p.chain.m_array[k];
    if (!p.pnts || i < 0 || i >= p.pnts->pos.m_count) return false;
    out = p.pnts->pos.m_array[i];
    return true;
}

template <class Map>
void DrawLoop(Viewport& v, const Pol& p, e_Brush brush, Map map)
{
    const int n = p.chain.m_count;
    if (n < 2) return;
    for (int k = 0; k < n; ++k) {
        Vec3<double> a, b;
        if (!CornerPos(p, k, a) || !CornerPos(p, (k + 1) % n, b)) continue;
        map(a);
        map(b);
        v.DRAW_LINE(a, b, brush);
    }
}
}  // namespace

void Viewport::DRAW_POLYGON(const Pol& p, e_Brush brush)
{
    DrawLoop(*this, p, brush, [](Vec3<double>&) {});
}

void Viewport::DRAW_POLYGON(const Pol& p, const CSys<double>& cs, e_Brush brush)
{
    DrawLoop(*this, p, brush, [&cs](Vec3<double>& q) { cs.CalcPntCsToWorld(q, Vec3<double>(q)); });
}
