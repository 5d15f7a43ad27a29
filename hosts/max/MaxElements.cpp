// MaxElements: reading host meshes into the input, writing the output mesh and the node's material.
#include "hosts/max/MaxElements.h"

#include "hosts/max/MaxMaterial.h"
#include "hosts/max/MaxText.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <new>

namespace {

// Null until SetWrapNode installs a function; until then WriteMat does nothing.
MaxElements::WrapNode g_wrapNode = nullptr;

// The channel number of a map name: decimal digits only (an optional minus), else -1.
int ChannelOfName(const char* name)
{
    if (!name || !*name) return -1;
    char* end = nullptr;
    const long c = std::strtol(name, &end, 10);
    // "12" gives 12, while "12a", "-3" and "100" give -1: trailing characters, negative numbers
    // and numbers from kMaxChannels up are refused.
    if (end == name || *end != 0 || c < 0 || c >= MaxElements::kMaxChannels) return -1;
    return int(c);
}

}  // namespace

MaxElements::~MaxElements()
{
    shpInsts.Reset();
    mesh.FreeAll();
}

MaxElements::WrapNode MaxElements::SetWrapNode(WrapNode fn)
{
    const WrapNode previous = g_wrapNode;
    g_wrapNode = fn;
    return previous;
}

void MaxElements::ResetOut()
{
    mesh.FreeAll();
    shpInsts.Reset();
    QuadElem::ResetOut();
}

void MaxElements::BuildBegin(Wrap& wrap)
{
    QuadElem::BuildBegin(wrap);
    mesh.FreeAll();
    shpInsts.Reset();
}

BMaterial* MaxElements::NewMat(const char* name, const Vec3<double>& colour) const
{
    return MaxMaterial::Make(name, colour);
}

MaxMaterial* MaxElements::MatAt(int i) const
{
    // Null for an index outside the list as well as for a material of another class, so callers
    // need only the one test.
    return i >= 0 && i < mats.Count() ? dynamic_cast<MaxMaterial*>(const_cast<BMaterial*>(mats[i])) : nullptr;
}

// ---- reading -----------------------------------------------------------------------------------

void MaxElements::AddMeshMax(INode* node, const Mesh& m)
{
    // Validates the faces first, then appends points, quads, materials and UVs in that order. The
    // later steps index the quads from firstQuad, so they may run only once the quads are in
    // place.
    const int nv = m.getNumVerts();
    const int nf = m.getNumFaces();
    if (nv <= 0 || nf <= 0) return;
    const int firstPnt = inPnts.m_count;
    const int firstQuad = inQuads.m_count;
    // Compared by subtraction, because firstPnt + nv could itself overflow an int.
    if (nv > INT_MAX - firstPnt || nf > INT_MAX - firstQuad) return;
    // Maps each new quad to its host face number. With four faces of which face 1 is bad, kept is
    // {0, 2, 3}, so quad firstQuad + 1 takes its material and UV from host face 2.
    DynamicArray<int> kept;
    kept.ReAllocMem(nf);
    for (int i = 0; i < nf; ++i) {
        const Face& f = m.face(i);
        if (f.v[0] < static_cast<unsigned long>(nv) && f.v[1] < static_cast<unsigned long>(nv) &&
            f.v[2] < static_cast<unsigned long>(nv))
            kept.Add(i, nf);
    }
    // Tested before any point is added, so a mesh without a usable face leaves the input
    // unchanged.
    if (kept.m_count == 0) return;
    AddMeshMax_AddPoints_Step1(m);
    // A short allocation shows only in the count. Stopping here avoids quads that refer to points
    // which were not added.
    if (inPnts.m_count != firstPnt + nv) return;
    AddMeshMax_AddQuads_Step2(m, firstPnt, kept);
    if (inQuads.m_count != firstQuad + kept.m_count) return;
    AddMeshMax_Materials(node, m, firstQuad, kept);
    AddMeshPlatf_GroupQuads_Step3(firstQuad, kept.m_count, firstPnt, nv);
    AddMeshMax_AddUV_Step4(m, firstQuad, kept);
}

void MaxElements::AddMeshMax_AddPoints_Step1(const Mesh& m)
{
    const int first = inPnts.m_count;
    const int nv = m.getNumVerts();
    inPnts.ReAlloc(first + nv);
    if (inPnts.m_count != first + nv) return;
    for (int i = 0; i < nv; ++i) {
        const Point3& p = m.getVert(i);
        inPnts[first + i] = Vec3<double>(p.x, p.y, p.z);
    }
}

void MaxElements::AddMeshMax_AddQuads_Step2(const Mesh& m, int firstPnt, DynamicArray<int>& kept)
{
    const int first = inQuads.m_count;
    inQuads.ReAlloc(first + kept.m_count);
    if (inQuads.m_count != first + kept.m_count) return;
    for (int k = 0; k < kept.m_count; ++k) {
        const Face& f = m.face(kept[k]);
        Quad q;
        q.n = 3;
        for (int c = 0; c < 3; ++c) {
            // Host vertex numbers start at 0 in each mesh, so they are shifted past the points
            // already present: with firstPnt 8, vertex 2 becomes point 10.
            q.pnt[c] = firstPnt + int(f.v[c]);
            q.edgVis[c] = f.getEdgeVis(c) ? 1 : 0;
        }
        // Material 0 is the default that stays when the node has no material or a multi-material
        // without sub-materials.
        q.matI = 0;
        inQuads[first + k] = q;
    }
}

int MaxElements::MatIndexOf(Mtl* mtl, bool last)
{
    if (!mtl) return 0;
    int found = -1;
    for (int i = 0; i < mats.Count(); ++i) {
        const MaxMaterial* mm = MatAt(i);
        // Entries are compared by host material pointer, not by name, so two materials of the same
        // name stay separate.
        if (!mm || mm->GetMtl() != mtl) continue;
        found = i;
        if (!last) break;
    }
    if (found >= 0) return found;
    MaxMaterial* made = new (std::nothrow) MaxMaterial(mtl);
    if (!made) return 0;
    const int before = mats.Count();
    mats.Move(made, 8);
    // A new entry lands at the old count. If the list did not grow, the faces fall back to
    // material 0.
    return mats.Count() > before ? before : 0;
}

void MaxElements::AddMeshMax_Materials(INode* node, const Mesh& m, int firstQuad, const DynamicArray<int>& kept)
{
    Mtl* mtl = node ? node->GetMtl() : nullptr;
    if (!mtl) return;
    if (!mtl->IsMultiMtl()) {
        const int index = MatIndexOf(mtl, true);
        for (int k = 0; k < kept.m_count; ++k) inQuads[firstQuad + k].matI = index;
        return;
    }
    const int n = mtl->NumSubMtls();
    if (n <= 0) return;  // no sub-materials: material 0
    DynamicArray<int> subIndex;
    subIndex.ReAlloc(n);
    if (subIndex.m_count != n) return;
    // Each slot is resolved once, ahead of the face loop. An empty slot gives index 0, and slots
    // sharing a material share an index.
    for (int s = 0; s < n; ++s) subIndex[s] = MatIndexOf(mtl->GetSubMtl(s), false);
    for (int k = 0; k < kept.m_count; ++k) {
        const unsigned id = m.face(kept[k]).getMatID();
        // Ids past the last slot wrap round as they do in the host: with 3 sub-materials, id 7
        // uses slot 1.
        inQuads[firstQuad + k].matI = subIndex[int(id % unsigned(n))];
    }
}

void MaxElements::AddMeshMax_AddUV_Step4(const Mesh& m, int firstQuad, const DynamicArray<int>& kept)
{
    const int total = firstQuad + kept.m_count;
    const int channels = m.getNumMaps() < kMaxChannels ? m.getNumMaps() : kMaxChannels;
    for (int c = 0; c < channels; ++c) {
        if (!m.mapSupport(c) || !m.mapFaces(c)) continue;
        char name[16];
        // The map is named by its channel number, which ChannelOfName turns back into a channel
        // when the output mesh is written.
        std::snprintf(name, sizeof name, "%d", c);
        const DynamicString<char> mapName(name);
        int j = inMaps.FindMap(mapName);
        if (j < 0) j = inMaps.AddEmpty(mapName, 4);
        QuadMap<double>* map = inMaps.MapAt(j);
        if (!map) continue;
        // The map must hold exactly firstQuad entries before this mesh's are appended. A longer
        // one is cut; a shorter one is padded, so with firstQuad 12 and 8 entries, 4 empty ones
        // are added.
        if (map->uvQuads.m_count > firstQuad) map->uvQuads.ReAlloc(firstQuad);
        map->ReAllocMem(total);
        map->AddEmptyQuads(firstQuad - map->uvQuads.m_count);
        // The loop below writes through the raw array, so the capacity has to be there. If it is
        // not, the map is emptied and left to the padding loop at the end.
        if (map->uvQuads.m_count != firstQuad || map->uvQuads.m_capacity < total) {
            map->uvQuads.ReAlloc(0);
            continue;
        }
        const TVFace* tf = m.mapFaces(c);
        const Point3* tv = m.mapVerts(c);
        const unsigned long nmf = static_cast<unsigned long>(m.getNumMapFaces(c));
        // Zero when the channel has no vertex array, so the range test below rejects every index
        // and tv is not read.
        const unsigned long nmv = tv ? static_cast<unsigned long>(m.getNumMapVerts(c)) : 0;
        // Each new entry is written whole, zero where the channel gives no UV (not cleared first).
        UvQuad<double>* to = map->uvQuads.m_array + firstQuad;
        for (int k = 0; k < kept.m_count; ++k) {
            UvQuad<double> uv;
            const unsigned long i = static_cast<unsigned long>(kept[k]);
            // A channel may have fewer map faces than the mesh has faces; the faces beyond it keep
            // the zero UV.
            if (i < nmf)
                for (int p = 0; p < 3; ++p) {
                    const unsigned long t = tf[i].t[p];
                    if (t < nmv) uv.uv[p] = Vec2<double>(tv[t].x, tv[t].y);
                }
            to[k] = uv;
        }
        // Raised only after all the entries are written, since they went straight into reserved
        // memory.
        map->uvQuads.m_count = total;
    }
    // Maps this mesh does not carry stay aligned with the faces.
    for (int j = 0; j < inMaps.Count(); ++j)
        if (QuadMap<double>* map = inMaps.MapAt(j); map && map->uvQuads.m_count < total)
            map->AddEmptyQuads(total - map->uvQuads.m_count);
}

// ---- writing -----------------------------------------------------------------------------------

bool MaxElements::BuildEnd()
{
    // The base class completes the output arrays before WriteMesh copies them. The mesh is written
    // even when the base reports failure, and that result is passed on.
    const bool ok = QuadElem::BuildEnd();
    WriteMesh();
    return ok;
}

void MaxElements::WriteMesh()
{
    mesh.FreeAll();
    const int np = outPnts.m_count;
    const int nf = outQuads.m_count;
    // Without points or faces the mesh stays empty, as FreeAll left it.
    if (np <= 0 || nf <= 0) return;
    mesh.setNumVerts(np, false);
    for (int i = 0; i < np; ++i) {
        const Vec3<double>& p = outPnts[i];
        mesh.setVert(i, float(p.x), float(p.y), float(p.z));
    }
    mesh.setNumFaces(nf, true);
    for (int i = 0; i < nf; ++i) {
        const Quad& q = outQuads[i];
        Face& f = mesh.face(i);
        // A bad point index becomes vertex 0 instead of dropping the face, so mesh face i still
        // matches outQuads[i] for materials and UVs.
        for (int c = 0; c < 3; ++c) f.v[c] = q.pnt[c] >= 0 && q.pnt[c] < np ? static_cast<unsigned long>(q.pnt[c]) : 0;
        f.setEdgeVisFlags(q.edgVis[0], q.edgVis[1], q.edgVis[2]);
        // For now this is the index in the material list; WriteMatToNode replaces it by the
        // position among the used materials.
        mesh.setFaceMtlIndex(i, MtlID(q.matI));
        f.setSmGroup(0);
    }
    for (int j = 0; j < outMaps.Count(); ++j) {
        const QuadMap<double>* map = outMaps.MapAt(j);
        const int c = map ? ChannelOfName(map->Text()) : -1;
        // Maps whose name is not a channel number have no place in the host mesh and are passed
        // over.
        if (c < 0) continue;
        if (c >= mesh.getNumMaps()) mesh.setNumMaps(c + 1, true);
        mesh.setMapSupport(c, true);
        // Every face gets three map vertices of its own, with no sharing: face 2 uses 6, 7 and 8.
        // This allows a different UV for the same point on each face.
        mesh.setNumMapVerts(c, 3 * nf, true);
        mesh.setNumMapFaces(c, nf, true);
        Point3* tv = mesh.mapVerts(c);
        TVFace* tf = mesh.mapFaces(c);
        if (!tv || !tf) continue;
        for (int f = 0; f < nf; ++f) {
            const unsigned long b = 3ul * static_cast<unsigned long>(f);
            tf[f].setTVerts(b, b + 1, b + 2);
            const UvQuad<double> uv = f < map->uvQuads.m_count ? map->uvQuads[f] : UvQuad<double>();
            for (int k = 0; k < 3; ++k) tv[b + k] = Point3(float(uv.uv[k].x), float(uv.uv[k].y), 0.f);
        }
    }
}

void MaxElements::WriteMat(Wrap& wrap)
{
    if (mats.Count() == 0 || !g_wrapNode) return;
    WriteMatToNode(g_wrapNode(wrap));
}

void MaxElements::WriteMatToNode(INode* node)
{
    if (mats.Count() == 0 || !node) return;
    Interface7* core = GetCOREInterface7();
    MtlBaseLib* lib = core ? core->GetSceneMtls() : nullptr;
    DynamicArray<int> used, list;
    // The two arrays are inverse to each other: list holds the material indices in use and used
    // gives the position of each in list. With list {0, 3}, a face of material 3 gets id used[3],
    // which is 1.
    CalcReducedMat(used, list);
    // The mesh can have fewer faces than outQuads, for instance none when there were no points.
    const int nf = mesh.getNumFaces() < outQuads.m_count ? mesh.getNumFaces() : outQuads.m_count;
    for (int i = 0; i < nf; ++i) {
        const int m = outQuads[i].matI;
        mesh.setFaceMtlIndex(i, MtlID(m >= 0 && m < used.m_count ? used[m] : 0));
    }
    const int count = list.m_count;
    if (count == 0) return;
    if (count == 1) {
        MaxMaterial* mm = MatAt(list[0]);
        Mtl* mtl = mm ? mm->MtlDefer(lib) : nullptr;
        if (mtl && node->GetMtl() != mtl) node->SetMtl(mtl);
        return;
    }
    // A library multi-material whose sub-materials carry the used names, position by position.
    for (int e = 0; lib && e < lib->Count(); ++e) {
        Mtl* multi = dynamic_cast<Mtl*>((*lib)[e]);
        // The number of slots must match too, since the face ids written above are positions in
        // list.
        if (!multi || !multi->IsMultiMtl() || multi->NumSubMtls() != count) continue;
        bool same = true;
        for (int k = 0; k < count && same; ++k) {
            Mtl* sub = multi->GetSubMtl(k);
            const MaxMaterial* mm = MatAt(list[k]);
            // Names are compared as UTF-8. An empty slot or a material of another class rules the
            // candidate out.
            same = sub && mm && Utf8OfWide(sub->GetName().data()) == DynamicString<char>(mm->NameP());
        }
        if (same) {
            node->SetMtl(multi);
            return;
        }
    }
    MultiMtl* multi = NewDefaultMultiMtl();
    if (!multi) return;
    multi->SetNumSubMtls(count);
    for (int k = 0; k < count; ++k) {
        MaxMaterial* mm = MatAt(list[k]);
        Mtl* mtl = mm ? mm->MtlDefer(lib) : nullptr;
        // A material that could not be made still takes its slot, with an empty name, so the later
        // slots keep the positions the face ids refer to.
        multi->SetSubMtlAndName(k, mtl, mtl ? mtl->GetName() : WStr());
    }
    node->SetMtl(multi);
}

// ---- shape instances ---------------------------------------------------------------------------

void MaxElements::WriteShpInst(ShpInst& inst)
{
    ShpInst* copy = new (std::nothrow) ShpInst(inst);
    if (copy) shpInsts.Move(copy, 1);
}

ShpInst* MaxElements::acquireShpInst(int i)
{
    if (i < 0 || i >= shpInsts.Count() || !shpInsts[i]) return nullptr;
    // Returns a fresh copy that the caller has to delete, so the stored instance survives. Null
    // means a bad index, an empty entry or no memory.
    return new (std::nothrow) ShpInst(*shpInsts[i]);
}
