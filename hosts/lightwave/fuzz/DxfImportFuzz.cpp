// Fuzz target: any bytes as a DXF file, through the pre-scan, dxflib's stream reader, the receiver
// and Build into LwElements-bound layer objects. Whatever the bytes, the read ends, the layer
// objects are one per layer, every built point is finite and within the coordinate bound (an
// insert's transform may not push one out), and no more than the entity bound is built.
//
// Input: the file's bytes.
#include <dl_dxf.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/curves/Cur.h"
#include "core/mesh/Pol.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/dxf/CdxfObject.h"
#include "hosts/lightwave/classic/dxf/DxfPreScan.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

bool Fine(double v) { return std::isfinite(v) && std::fabs(v) <= kDxfMaxCoordinate; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LwElements elem;
    CdxfBObj reader(elem);
    DL_Dxf dxf;
    const DxfRead read = DxfReadBytes(dxf, reinterpret_cast<const char*>(data), size, reader);
    if (read != DxfRead::kOk) return 0;
    Container<GObj> objects;
    if (!reader.BuildLayers(elem, objects)) return 0;
    Check(objects.Count() == reader.layers.Count());
    Check(reader.stats.BuiltTotal() <= kDxfMaxBuiltEntities);
    for (int o = 0; o < objects.Count(); ++o) {
        GObj& g = *objects[o];
        for (int c = 0; c < g.m_curs.curs.Count(); ++c) {
            const Cur& cur = *g.m_curs.curs[c];
            Check(cur.segs.Count() > 0);
            for (int s = 0; s < cur.segs.Count(); ++s)
                for (int i = 0; i < cur.segs[s]->Count(); ++i) {
                    Vec3<double> p;
                    cur.segs[s]->CalcCP(p, i);
                    Check(Fine(p.x) && Fine(p.y) && Fine(p.z));
                }
        }
        for (int k = 0; k < g.m_polys.pnts.pos.m_count; ++k) {
            const Vec3<double>& p = g.m_polys.pnts.pos.m_array[k];
            Check(Fine(p.x) && Fine(p.y) && Fine(p.z));
        }
    }
    return 0;
}
