// ".s3d" files from outside: the bytes read as a 3D shape of one library type. A read that
// succeeds leaves every corner, material and UV index inside its table; one that fails leaves the
// shape reset and the element set without new materials. What was read writes back and reads
// again with the same items, and is fitted as an instance of its type in modes 0 and 3 to a fixed
// size: its nested instances are looked up in a scratch library that holds the shape itself as
// "self.s3d" (not for fences), so shapes naming themselves are fitted too. A fitting finishes,
// reports the polygons it added and leaves a valid mesh; mode 0 adds no instance record.
//
// Input: one byte (the library type, modulo 11), then the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/cell/fuzz/FuzzCells.h"
#include "core/foundation/BFile.h"
#include "core/foundation/SysIO.h"
#include "core/library/Shape3D.h"
#include "core/mesh/MeshCheck.h"
#include "testing/library/LibraryFixtures.h"

namespace {

// Fits the shape in modes 0 and 3 as an instance of its own type at a fixed size.
void FitRead(Shape3D& shape, TestLibElements& elements)
{
    const std::string root = FuzzScratchPath("fitlib");
    const e_LibType type = shape.m_id.type;
    const Vec3<double> size(2, 1.5, 0.5);
    // Nothing of an earlier input stays in the scratch library.
    for (int t = 0; t < kLibTypeCount; ++t) std::remove((root + LibDescOf(t)->folder + "/self.s3d").c_str());
    if (type == LIB_FENCE) {
        // Repeats are capped, but each repeat copies the whole shape: bound the work here.
        Shape3D::st_FenceParts parts;
        shape.CalculateFenceParts(parts, size.x);
        if (double(parts.n) * (shape.m_mesh.pnts.Count() + shape.m_mesh.pols.Count() + 1) > 2e5) return;
    } else {
        const std::string folder = root + LibDescOf(type)->folder;
        FuzzCheck(SysIO::MakeDir(folder.c_str()));
        FuzzCheck(shape.SaveFile((folder + "/self.s3d").c_str()));
    }
    shape.m_root.SetString(root.c_str());
    const Vec4<double> angles(0.5, 3.141592653589793, 1.5707963267948966, -1);
    VectorArray<Vec3<double>, double> pivots;
    // Elements: at two points with a shape of two pivots, else at one point when it has any.
    if (shape.m_pivots.Count() > 0) pivots.Add(Vec3<double>(0.5, 0.25, 0), 2);
    if (shape.m_pivots.Count() == 2) pivots.Add(Vec3<double>(1.5, 1, 0), 2);
    const ShpInst inst(CSys<double>::World(), size, &pivots, &angles, type, "", "self.s3d");
    for (const int mode : {0, 3}) {
        Polys out(elements);
        const Interval1D r = shape._TransfShpInstPolysOut(out, inst, mode);
        FuzzCheck(r.first == 0 && r.length == out.pols.Count());
        FuzzCheck(mode == 3 ? out.insts.Count() >= 1 : out.insts.Count() == 0);
        const char* why = nullptr;
        FuzzCheck(CheckPolys(out, &why));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1 << 20)) return 0;
    TestLibElements elements;
    Shape3D shape(elements, NormalizeLibType(data[0]));
    BFile file;
    if (!file.SetBytes(reinterpret_cast<const char*>(data + 1), size - 1)) return 0;
    if (!shape.ReadFile(file)) {
        FuzzCheck(!shape.m_loaded && shape.m_mesh.pols.Count() == 0 && shape.m_mesh.insts.Count() == 0);
        FuzzCheck(elements.mats.Count() == 0);
        return 0;
    }
    const Polys& m = shape.m_mesh;
    for (int p = 0; p < m.pols.Count(); ++p) {
        const Pol* pol = m.pols[p];
        FuzzCheck(pol != nullptr);
        for (int k = 0; k < pol->Count(); ++k)
            FuzzCheck(pol->chain.m_array[k] >= 0 && pol->chain.m_array[k] < m.pnts.Count());
        FuzzCheck(pol->matI >= -1 && pol->matI < elements.mats.Count());
    }
    for (int j = 0; j < m.uvMaps.Count(); ++j) {
        const PolysUVMap* map = m.uvMaps.MapAt(j);
        FuzzCheck(map && map->polUV.Count() == m.pols.Count());
        for (int p = 0; p < m.pols.Count(); ++p) {
            const UVChainC c = map->Chain(p);
            FuzzCheck(c && c.m_count == m.pols[p]->Count());
            for (int k = 0; k < c.m_count; ++k) FuzzCheck(c[k] >= 0 && c[k] < map->uv.m_count);
        }
    }
    // Maps without points or chains are not written.
    int written = 0;
    for (int j = 0; j < m.uvMaps.Count(); ++j)
        if (m.uvMaps.MapAt(j)->uv.m_count > 0 && m.uvMaps.MapAt(j)->polUV.Count() > 0) ++written;
    for (int i = 0; i < m.insts.Count(); ++i) FuzzCheck(m.insts[i] && m.insts[i]->type >= 0 && m.insts[i]->type < 11);
    FuzzCheck(shape.m_patternStart <= shape.m_patternEnd);

    // What was read writes back and reads again with the same items.
    const std::string path = FuzzScratchPath("fuzz.s3d");
    FuzzCheck(shape.SaveFile(path.c_str()));
    Shape3D again(elements, shape.m_id.type);
    BFile back;
    FuzzCheck(back.Load(path.c_str()) && again.ReadFile(back));
    FuzzCheck(again.m_mesh.pols.Count() == m.pols.Count() && again.m_mesh.insts.Count() == m.insts.Count() &&
              again.m_mesh.pnts.Count() == m.pnts.Count() && again.m_mesh.uvMaps.Count() == written &&
              again.m_pivots.Count() == shape.m_pivots.Count() && again.m_outline.Count() == shape.m_outline.Count());
    FitRead(shape, elements);
    return 0;
}
