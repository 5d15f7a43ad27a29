// Fuzz target: host meshes and node materials as a damaged scene would hand them over, through
// AddMeshMax, then a build that keeps every input face and writes the host mesh, then the node's
// material. Every input face's indices lie inside the input points, every input map stays aligned
// with the faces, and the written mesh's faces and map faces name existing vertices.
//
// Input: a mesh count byte, then per mesh: u16 vertex count, u16 face count, a material byte
// (0 none, 1 standard, 2 multi), a sub count byte, the vertices (three int8), the faces (three u16
// indices, a flags byte, a u16 material id), a channel count byte, per channel a support byte, u16
// map-vertex count, u16 map-face count, the map vertices (two int8) and map faces (three u16).
// Missing bytes read as 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "hosts/max/MaxElements.h"
#include "hosts/max/MaxMaterial.h"
#include "standins/max/MaxMtl.h"
#include "standins/max/MaxSim.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    unsigned U8() { return at < size ? data[at++] : 0u; }
    unsigned U16() { return U8() | (U8() << 8); }
    float S8() { return float(static_cast<std::int8_t>(U8())); }
};

// Counts are taken modulo these caps so that a run stays short (the core's grouping of many faces
// around one point grows with the square of their number).
constexpr unsigned kMaxCount = 512;
constexpr unsigned kMaxFaces = 256;

Mtl* MakeMaterial(Reader& r)
{
    const unsigned kind = r.U8() % 3;
    const unsigned subs = r.U8() % 8;
    if (kind == 0) return nullptr;
    StdMat* s = NewDefaultStdMat();
    s->SetName(L"plain");
    if (kind == 1) return s;
    MultiMtl* m = NewDefaultMultiMtl();
    m->SetNumSubMtls(int(subs));
    for (unsigned k = 0; k < subs; ++k) {
        StdMat* sub = k % 3 == 2 ? nullptr : NewDefaultStdMat();
        if (sub) sub->SetName(k % 2 ? L"odd" : L"even");
        m->SetSubMtlAndName(int(k), k == 0 ? s : sub, WStr(L"slot"));
    }
    return m;
}

void ReadMesh(Reader& r, Mesh& m)
{
    const int nv = int(r.U16() % kMaxCount);
    const int nf = int(r.U16() % kMaxFaces);
    m.setNumVerts(nv);
    for (int i = 0; i < nv; ++i) m.setVert(i, r.S8(), r.S8(), r.S8());
    m.setNumFaces(nf);
    for (int i = 0; i < nf; ++i) {
        Face& f = m.face(i);
        const unsigned a = r.U16(), b = r.U16(), c = r.U16();
        f.setVerts(a, b, c);
        f.flags = r.U8();
        f.setMatID(MtlID(r.U16()));
    }
    const int channels = int(r.U8() % 128);
    m.setNumMaps(channels, false);
    for (int c = 0; c < channels; ++c) {
        const bool on = r.U8() & 1;
        const int nmv = int(r.U16() % kMaxCount);
        const int nmf = int(r.U16() % kMaxCount);
        if (!on) continue;
        m.setMapSupport(c, true);
        m.setNumMapVerts(c, nmv);
        m.setNumMapFaces(c, nmf);
        for (int i = 0; i < nmv; ++i) m.mapVerts(c)[i] = Point3(r.S8() / 16, r.S8() / 16, 0);
        for (int i = 0; i < nmf; ++i) {
            const unsigned a = r.U16(), b = r.U16(), d = r.U16();
            m.mapFaces(c)[i].setTVerts(a, b, d);
        }
    }
}

void CheckInput(const MaxElements& e)
{
    for (int i = 0; i < e.inQuads.m_count; ++i) {
        Check(e.inQuads[i].n == 3);
        for (int k = 0; k < 3; ++k) Check(e.inQuads[i].pnt[k] >= 0 && e.inQuads[i].pnt[k] < e.inPnts.m_count);
        Check(e.inQuads[i].matI >= 0 && (e.inQuads[i].matI == 0 || e.inQuads[i].matI < e.mats.Count()));
    }
    for (int j = 0; j < e.inMaps.Count(); ++j) Check(e.inMaps.MapAt(j)->uvQuads.m_count == e.inQuads.m_count);
}

void CheckOutput(const Mesh& m)
{
    const unsigned long nv = static_cast<unsigned long>(m.getNumVerts());
    for (int i = 0; i < m.getNumFaces(); ++i)
        for (int k = 0; k < 3; ++k) Check(m.face(i).v[k] < nv);
    for (int c = 0; c < m.getNumMaps(); ++c) {
        if (!m.mapSupport(c)) continue;
        Check(c < MaxElements::kMaxChannels);
        Check(m.getNumMapFaces(c) == m.getNumFaces());
        const unsigned long nmv = static_cast<unsigned long>(m.getNumMapVerts(c));
        const TVFace* tf = m.mapFaces(c);
        for (int i = 0; tf && i < m.getNumMapFaces(c); ++i)
            for (int k = 0; k < 3; ++k) Check(tf[i].t[k] < nmv);
    }
}

alignas(16) unsigned char g_wrapStorage[64];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    maxsim::Reset();
    Reader r{data, size};
    {
        MaxElements e;
        const unsigned meshes = 1 + r.U8() % 3;
        for (unsigned k = 0; k < meshes; ++k) {
            Mesh m;
            INode* node = maxsim::NewNode(nullptr, nullptr);
            node->SetMtl(MakeMaterial(r));
            ReadMesh(r, m);
            e.AddMeshMax(k == 1 ? nullptr : node, m);
            CheckInput(e);
        }
        Wrap& wrap = *reinterpret_cast<Wrap*>(g_wrapStorage);
        e.BuildBegin(wrap);
        if (e.BuildEnd()) CheckOutput(e.mesh);
        INode* target = maxsim::NewNode(nullptr, nullptr);
        e.WriteMatToNode(target);
        for (int i = 0; i < e.mesh.getNumFaces(); ++i)
            Check(e.mesh.getFaceMtlIndex(i) == 0 || e.mesh.getFaceMtlIndex(i) < e.mats.Count());
        CheckOutput(e.mesh);
    }
    maxsim::Reset();
    return 0;
}
