// Fuzz target: bytes become faces and NURBS curves (any knot vector, weight, NaN, 1e300) in a
// geometry object; the export's layout writes them through DxfFileWriter and dxflib reads the
// file back with a counting receiver. Every real in the file is finite, and the entities read
// equal the export's counts.
//
// Input: a face count byte, then per face a corner count byte and 24 bytes a corner (three raw
// doubles); a curve count byte, then per curve a degree byte, a control-point count byte, the
// knots and the control points (x, y, z, w) as raw doubles. Missing bytes read as zero.
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/curves/Curs.h"
#include "core/foundation/NumberText.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/dxf/DxfFileWriter.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Bytes {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    int Byte() { return at < size ? data[at++] : 0; }
    double Real()
    {
        std::uint8_t b[8] = {};
        for (std::uint8_t& x : b) x = std::uint8_t(Byte());
        double v;
        std::memcpy(&v, b, sizeof v);
        return v;
    }
};

struct Counter : DL_CreationAdapter {
    long long faces = 0, lines = 0, splines = 0;
    void add3dFace(const DL_3dFaceData&) override { ++faces; }
    void addLine(const DL_LineData&) override { ++lines; }
    void addSpline(const DL_SplineData&) override { ++splines; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in{data, size};
    LwElements elem;
    GObj g(elem);
    Polys& polys = g.m_polys;
    const int faces = in.Byte() % 16;
    for (int f = 0; f < faces; ++f) {
        const int n = in.Byte() % 8;
        DynamicArray<int> idx;
        for (int k = 0; k < n; ++k) {
            const double x = in.Real(), y = in.Real(), z = in.Real();
            idx.Add(polys.pnts.AddPoint(Vec3<double>(x, y, z), 8), 8);
        }
        polys.AddPol(idx, 8);
        if (polys.pols.Count() > 0 && polys.pols[polys.pols.Count() - 1])
            polys.pols[polys.pols.Count() - 1]->sketchColor = in.Byte() % 15 - 1;
    }
    Curs& curs = g.m_curs;
    const int curves = in.Byte() % 8;
    for (int c = 0; c < curves; ++c) {
        const int p = in.Byte() % 3 + 1;
        const int n = in.Byte() % 24;
        BKnot<double> k;
        k.degree = p;
        for (int j = 0; j < n + p + 1; ++j) k.Add(in.Real(), n + p + 1);
        VectorArray<Vec4<double>, double> pw;
        DynamicArray<int> ids;
        for (int j = 0; j < n; ++j) {
            const double x = in.Real(), y = in.Real(), z = in.Real(), w = in.Real();
            pw.Add(Vec4<double>(x * w, y * w, z * w, w), n);
            ids.Add(curs.pnts.AddPoint(Vec3<double>(x, y, z), n), n);
        }
        Cur* cur = new Cur(curs.pnts, in.Byte() % 15 - 1, -1);
        curs.curs.Move(cur, 1);
        cur->MoveSegBB(new NurbsSegment<double>(pw, k, &ids), false, false, 1);
    }

    static const std::string path = "/tmp/DxfExportFuzz." + std::to_string(getpid()) + ".dxf";
    DxfExportStats stats;
    {
        DxfFileWriter dw;
        if (!dw.Open(path.c_str())) return 0;
        DL_Dxf dxf;
        DxfWriteDocument(dxf, dw, in.Byte(), &polys, &curs, stats, nullptr, nullptr);
        if (!dw.Commit()) return 0;
    }
    std::ifstream file(path, std::ios::binary);
    std::string code, value;
    while (std::getline(file, code) && std::getline(file, value)) {
        const int gc = std::atoi(code.c_str());
        if (gc >= 10 && gc < 60) Check(std::isfinite(ParseDouble(value.c_str(), nullptr)));
    }
    Counter counter;
    DL_Dxf reader;
    Check(reader.in(path, &counter));
    Check(counter.faces == stats.triangles && counter.lines == stats.lines && counter.splines == stats.splines);
    std::remove(path.c_str());
    return 0;
}
