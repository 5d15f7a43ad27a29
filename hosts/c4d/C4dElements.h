// C4dElements: the Cinema 4D build's Elements, a quad element set whose every element is a face.
// Reading appends a host polygon object with its tags to the input side (Z negated, corners
// reversed, V flipped; hidden edges, texture tags with their polygon selections, UVW tags);
// BuildEnd turns the output side into one host polygon object with hidden edges and UVW tags, and
// WriteMat puts the materials onto it as texture and polygon-selection tags.
//
// Host polygon sides (edge id 4 * polygon + side): 0 a-b, 1 b-c, 2 c-d (a triangle's c-a), 3 d-a.
// Header-only: the host object layer (C4dGObj) holds one, in modules below the adapter.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/mesh/FaceQuadElem.h"
#include "core/mesh/MeshCheck.h"
#include "hosts/c4d/C4dMaterial.h"
#include "standins/c4d/C4dModeling.h"

class C4dElements : public FaceQuadElem {
public:
    // A UVW tag's name becomes a map name of at most this many bytes, cut at a character boundary.
    static constexpr int kMapNameBytes = 32;

    C4dElements() = default;
    ~C4dElements() override;

    // Appends mesh (the geometry of object) to the input side; the texture tags of mesh, else of
    // object, give the quads' materials. Nothing for a null mesh or one without points or polygons.
    // A polygon naming a point outside the mesh is dropped with its UVs, a UVW tag whose count is
    // not the polygon count is ignored, a selected polygon outside the mesh is skipped.
    void AddMeshC4d(BaseDocument* doc, BaseObject* object, PolygonObject* mesh);
    // The steps of AddMeshC4d (the third is AddMeshPlatf_GroupQuads_Step3). Step 2 answers the
    // number of quads appended and fills hostToQuad (per host polygon, its quad or -1).
    void AddMeshC4d_AddPoints_Step1(PolygonObject* mesh, int firstPoint);
    int AddMeshC4d_AddQuads_Step2(BaseDocument* doc, PolygonObject* mesh, BaseObject* object, int firstQuad);
    void AddMeshC4d_AddUV_Step4(PolygonObject* mesh, BaseObject* object);

    void ResetOut() override;
    void CopyIn(const Elements& src, bool withMats) override;
    void BuildBegin(Wrap& wrap) override;
    // QuadElem::BuildEnd, then the built object (none when an allocation fails; without hidden
    // edges and UVW tags when the commit fails).
    bool BuildEnd() override;
    // Texture tags for the used materials, with "Polygon Selection %i" tags when two or more are
    // used or some quad has none; nothing without materials or a built object.
    void WriteMat(Wrap& wrap) override;
    void WriteUv(const Container<Pol>&, const MeshUVMaps&, const DynamicArray<int>*) override {}
    void drawSketchColor(HostPol, int) override {}
    bool IsPntSel(int) const override { return false; }
    bool IsLWCurve(int) const override { return false; }
    bool IsPatch(int) const override { return false; }
    // New materials are C4dMaterials.
    BMaterial* NewMat(const char* name, const Vec3<double>& colour) const override;

    // The object the last BuildEnd made (owned; null before and after ResetOut).
    PolygonObject* Built() const { return m_built; }
    // The document WriteMat writes into, else the wrap's (tests without a scene).
    void SetMaterialDocument(BaseDocument* doc) { m_matDoc = doc; }
    // The document of a wrap (installed by the adapter's start-up).
    using WrapDocument = BaseDocument* (*)(Wrap& wrap);
    static inline WrapDocument s_wrapDocument = nullptr;

    // The built object is sound: every polygon index below the point count, c = d only for
    // output triangles (when committed), one UVW entry per polygon in every UVW tag, every
    // selection index below the polygon count.
    static bool CheckBuilt(const C4dElements& e, const char** why);

private:
    void FreeBuilt();
    // Per host polygon of the mesh being read, its quad or -1.
    DynamicArray<int> m_hostToQuad;
    PolygonObject* m_built = nullptr;
    bool m_committed = false;
    BaseDocument* m_matDoc = nullptr;
};

namespace c4d_elements_detail {
inline std::uint64_t EdgeKey(Int32 a, Int32 b)
{
    if (a > b) std::swap(a, b);
    return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
}

inline bool IsTriangle(const CPolygon& p) { return p.c == p.d; }

// The two points of side s of a host polygon (a triangle's side 2 runs c-a).
inline void SidePoints(const CPolygon& p, int s, Int32& u, Int32& v)
{
    const Int32 c[4] = {p.a, p.b, p.c, p.d};
    if (IsTriangle(p) && s == 2) {
        u = p.c, v = p.a;
        return;
    }
    u = c[s], v = c[(s + 1) % 4];
}

inline int SideCount(const CPolygon& p) { return IsTriangle(p) ? 3 : 4; }

// The core edge of each host side: a triangle's a-b, b-c, c-a are core edges 1, 0, 2; a quad's
// a-b, b-c, c-d, d-a are 2, 1, 0, 3.
inline int CoreEdgeOfSide(bool triangle, int s)
{
    static const int tri[3] = {1, 0, 2}, quad[4] = {2, 1, 0, 3};
    return triangle ? tri[s] : quad[s];
}

inline bool InRange(const CPolygon& p, Int32 count)
{
    for (Int32 k : {p.a, p.b, p.c, p.d})
        if (k < 0 || k >= count) return false;
    return true;
}

// At most max bytes of a UTF-8 text, never inside a sequence.
inline DynamicString<char> CutUtf8(const DynamicString<char>& s, int max)
{
    const char* t = s.Text();
    int n = int(std::strlen(t));
    if (n <= max) return s;
    n = max;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    DynamicString<char> out;
    std::string cut(t, std::size_t(n));
    out = cut.c_str();
    return out;
}

inline Vec2<double> HostUv(const Vector& v) { return Vec2<double>(v.x, 1 - v.y); }
inline Vector WriteUvw(const Vec2<double>& uv) { return Vector{uv.x, 1 - uv.y, 0}; }
}  // namespace c4d_elements_detail

inline C4dElements::~C4dElements() { FreeBuilt(); }

inline void C4dElements::FreeBuilt()
{
    using namespace c4d_elements_detail;
    if (!m_built) return;
    BaseObject* op = m_built;
    BaseObject::Free(op);
    m_built = nullptr;
    m_committed = false;
}

inline BMaterial* C4dElements::NewMat(const char* name, const Vec3<double>& colour) const
{
    using namespace c4d_elements_detail;
    return new (std::nothrow) C4dMaterial(name, colour);
}

// ---- reading ----
inline void C4dElements::AddMeshC4d(BaseDocument* doc, BaseObject* object, PolygonObject* mesh)
{
    using namespace c4d_elements_detail;
    if (!mesh || mesh->GetPointCount() <= 0 || mesh->GetPolygonCount() <= 0) return;
    const int p0 = inPnts.m_count, q0 = inQuads.m_count;
    AddMeshC4d_AddPoints_Step1(mesh, p0);
    if (inPnts.m_count != p0 + mesh->GetPointCount()) return;
    const int added = AddMeshC4d_AddQuads_Step2(doc, mesh, object, q0);
    if (added > 0) AddMeshPlatf_GroupQuads_Step3(q0, added, p0, mesh->GetPointCount());
    AddMeshC4d_AddUV_Step4(mesh, object);
}

inline void C4dElements::AddMeshC4d_AddPoints_Step1(PolygonObject* mesh, int firstPoint)
{
    using namespace c4d_elements_detail;
    const Int32 n = mesh->GetPointCount();
    if (inPnts.m_count != firstPoint) return;
    inPnts.ReAlloc(firstPoint + n);
    if (inPnts.m_count != firstPoint + n) {
        inPnts.ReAlloc(firstPoint);
        return;
    }
    const Vector* p = mesh->GetPointR();
    for (Int32 i = 0; i < n; ++i) inPnts[firstPoint + i] = Vec3<double>(p[i].x, p[i].y, -p[i].z);
}

inline int C4dElements::AddMeshC4d_AddQuads_Step2(BaseDocument* doc, PolygonObject* mesh, BaseObject* object,
                                                  int firstQuad)
{
    using namespace c4d_elements_detail;
    const Int32 P = mesh->GetPointCount(), Q = mesh->GetPolygonCount();
    const int p0 = inPnts.m_count - P;
    const CPolygon* polys = mesh->GetPolygonR();
    m_hostToQuad.ReAlloc(Q);
    if (m_hostToQuad.m_count != Q) return 0;

    // Hidden edges by their two points; polygons outside the points are left out of the table.
    std::unordered_set<std::uint64_t> hidden;
    {
        // The table's polygons: the mesh's own unless one lies outside the points.
        Int32 outside = 0;
        while (outside < Q && InRange(polys[outside], P)) ++outside;
        std::vector<CPolygon> safe;
        if (outside < Q) {
            safe.assign(polys, polys + Q);
            for (CPolygon& p : safe)
                if (!InRange(p, P)) p = CPolygon{};
        }
        Neighbor nb;
        BaseSelect sel;
        if (nb.Init(P, safe.empty() ? polys : safe.data(), Q) &&
            mesh->GetSelectedEdges(nb, EDGESELECTIONTYPE_HIDDEN, sel))
            for (Int32 id : sel.Items()) {
                if (id < 0) continue;
                const Int32 j = id / 4, s = id % 4;
                if (j >= Q || !InRange(polys[j], P) || s >= SideCount(polys[j])) continue;
                Int32 u, v;
                SidePoints(polys[j], s, u, v);
                hidden.insert(EdgeKey(u, v));
            }
    }
    auto visible = [&hidden](Int32 u, Int32 v) { return !hidden.empty() && hidden.count(EdgeKey(u, v)) ? 0 : 1; };

    int added = 0;
    inQuads.ReAllocMem(firstQuad + Q);
    for (Int32 j = 0; j < Q; ++j) {
        const CPolygon& h = polys[j];
        m_hostToQuad[j] = -1;
        if (!InRange(h, P)) continue;
        Quad q;
        if (IsTriangle(h)) {
            q.n = 3;
            const int pts[3] = {h.c, h.b, h.a};
            for (int k = 0; k < 3; ++k) q.pnt[k] = p0 + pts[k];
            q.edgVis[0] = visible(h.b, h.c), q.edgVis[1] = visible(h.a, h.b), q.edgVis[2] = visible(h.c, h.a);
        } else {
            q.n = 4;
            const int pts[4] = {h.d, h.c, h.b, h.a};
            for (int k = 0; k < 4; ++k) q.pnt[k] = p0 + pts[k];
            q.edgVis[0] = visible(h.c, h.d), q.edgVis[1] = visible(h.b, h.c), q.edgVis[2] = visible(h.a, h.b);
            q.edgVis[3] = visible(h.d, h.a);
        }
        q.matI = -1;
        q.polGroup = 0;
        if (inQuads.m_count < inQuads.m_capacity) {
            inQuads.m_array[inQuads.m_count++] = q;
        } else {
            const int before = inQuads.m_count;
            inQuads.Add(q, Q);
            if (inQuads.m_count == before) break;
        }
        m_hostToQuad[j] = firstQuad + added++;
    }

    // Materials: the mesh's texture tags, else the object's; a later tag overwrites.
    BaseObject* carrier = mesh->GetTag(Ttexture) || !object ? static_cast<BaseObject*>(mesh) : object;
    for (BaseTag* t = carrier->GetFirstTag(); t; t = t->GetNext()) {
        if (t->GetType() != Ttexture) continue;
        BaseMaterial* mat = t->GetMaterial();
        if (!mat || (doc && mat->GetDocument() != doc)) continue;
        int index = -1;
        for (int m = 0; m < mats.Count() && index < 0; ++m)
            if (const auto* c = dynamic_cast<const C4dMaterial*>(mats[m]); c && c->Linked() == mat) index = m;
        if (index < 0) {
            C4dMaterial* c = new (std::nothrow) C4dMaterial(mat);
            if (!c) continue;
            const int before = mats.Count();
            mats.Move(c, 4);
            if (mats.Count() == before) continue;
            index = before;
        }
        const String restriction = t->GetDataInstance()->GetString(TEXTURETAG_RESTRICTION);
        if (restriction.IsEmpty()) {
            for (Int32 j = 0; j < Q; ++j)
                if (m_hostToQuad[j] >= 0) inQuads[m_hostToQuad[j]].matI = index;
            continue;
        }
        BaseTag* sel = nullptr;
        for (BaseTag* s = carrier->GetFirstTag(); s && !sel; s = s->GetNext())
            if (s->GetType() == Tpolyselect && s->GetName() == restriction) sel = s;
        if (!sel) continue;
        for (Int32 j : sel->GetBaseSelect()->Items())
            if (j >= 0 && j < Q && m_hostToQuad[j] >= 0) inQuads[m_hostToQuad[j]].matI = index;
    }
    return added;
}

inline void C4dElements::AddMeshC4d_AddUV_Step4(PolygonObject* mesh, BaseObject*)
{
    using namespace c4d_elements_detail;
    const Int32 Q = mesh->GetPolygonCount();
    if (m_hostToQuad.m_count != Q) return;
    const CPolygon* polys = mesh->GetPolygonR();
    int first = -1, added = 0;
    for (Int32 j = 0; j < Q; ++j)
        if (m_hostToQuad[j] >= 0) {
            if (first < 0) first = m_hostToQuad[j];
            ++added;
        }
    if (added == 0) return;
    const int end = first + added;
    // Maps this mesh filled, so that a later tag of the same name replaces its entries.
    std::vector<int> filled;
    for (BaseTag* t = mesh->GetFirstTag(); t; t = t->GetNext()) {
        if (t->GetType() != Tuvw || t->GetDataCount() != Q) continue;
        const DynamicString<char> name = CutUtf8(C4dHostUtf8(t->GetName()), kMapNameBytes);
        int m = inMaps.FindMap(name);
        if (m < 0) m = inMaps.AddEmpty(name, 4);
        if (m < 0) continue;
        QuadMap<double>& map = *inMaps[m];
        if (map.uvQuads.m_count < first) map.AddEmptyQuads(first - map.uvQuads.m_count);
        map.uvQuads.ReAlloc(end);
        if (map.uvQuads.m_count != end) continue;
        filled.push_back(m);
        const UVWStruct* entries = t->GetDataAddressR();
        for (Int32 j = 0; j < Q && entries; ++j) {
            const int qi = m_hostToQuad[j];
            if (qi < 0) continue;
            const UVWStruct& s = entries[j];
            UvQuad<double> u;
            if (IsTriangle(polys[j])) {
                u.uv[0] = HostUv(s.c), u.uv[1] = HostUv(s.b), u.uv[2] = HostUv(s.a);
            } else {
                u.uv[0] = HostUv(s.d), u.uv[1] = HostUv(s.c), u.uv[2] = HostUv(s.b), u.uv[3] = HostUv(s.a);
            }
            map.uvQuads[qi] = u;
        }
    }
    // Every map stays aligned with the quads: the ones this mesh has no tag for get zero entries.
    for (int m = 0; m < inMaps.Count(); ++m)
        if (QuadMap<double>* map = inMaps[m]; map && map->uvQuads.m_count < end)
            map->AddEmptyQuads(end - map->uvQuads.m_count);
}

// ---- building ----
inline void C4dElements::ResetOut()
{
    using namespace c4d_elements_detail;
    FreeBuilt();
    QuadElem::ResetOut();
}

inline void C4dElements::CopyIn(const Elements& src, bool withMats) { QuadElem::CopyIn(src, withMats); }

inline void C4dElements::BuildBegin(Wrap& wrap) { QuadElem::BuildBegin(wrap); }

inline bool C4dElements::BuildEnd()
{
    using namespace c4d_elements_detail;
    FreeBuilt();
    const bool ok = QuadElem::BuildEnd();
    if (!ok) return ok;
    Modeling* mod = Modeling::Alloc();
    if (!mod) return ok;
    const int P = outPnts.m_count, Q = outQuads.m_count;
    PolygonObject* op = PolygonObject::Alloc(P, Q);
    if (!op) {
        Modeling::Free(mod);
        return ok;
    }
    m_built = op;
    mod->InitObject(op);
    for (int i = 0; i < P; ++i) {
        const Vec3<double>& p = outPnts[i];
        mod->SetPoint(op, i, Vector{p.x, p.y, -p.z});
    }
    // Per output face its corner count; whether a side of a made polygon is hidden, found here
    // when every face made the polygon of its own index.
    std::vector<unsigned char> sides(static_cast<std::size_t>(Q));
    bool inOrder = true, anyHidden = false;
    for (int j = 0; j < Q; ++j) {
        const Quad& q = outQuads[j];
        const int n = q.Corners();
        Int32 c[4] = {0, 0, 0, 0};
        for (int k = 0; k < n; ++k) c[k] = q.pnt[n - 1 - k];
        inOrder = mod->CreateNgon(op, c, n, 0) == j && inOrder;
        const bool tri = n == 3 || c[2] == c[3];
        sides[std::size_t(j)] = static_cast<unsigned char>(n);
        for (int s = 0; s < (tri ? 3 : 4); ++s) anyHidden = anyHidden || !q.edgVis[CoreEdgeOfSide(tri, s)];
    }
    m_committed = mod->Commit(nullptr, 0, nullptr);
    Modeling::Free(mod);
    if (m_committed) {
        const Int32 V = op->GetPolygonCount();
        const CPolygon* polys = op->GetPolygonR();
        // Hidden edges, each by the first polygon that has it (no table when none is hidden).
        if (!inOrder || V != Q) {
            anyHidden = false;
            for (Int32 j = 0; j < V && j < Q && !anyHidden; ++j) {
                const bool tri = IsTriangle(polys[j]);
                for (int s = 0; s < SideCount(polys[j]); ++s)
                    anyHidden = anyHidden || !outQuads[j].edgVis[CoreEdgeOfSide(tri, s)];
            }
        }
        std::unordered_map<std::uint64_t, Int32> owner;
        if (anyHidden) owner.reserve(std::size_t(V) * 2 + 1);
        for (Int32 j = 0; j < V && anyHidden; ++j)
            for (int s = 0; s < SideCount(polys[j]); ++s) {
                Int32 u, v;
                SidePoints(polys[j], s, u, v);
                owner.emplace(EdgeKey(u, v), j);
            }
        BaseSelect hiddenSel;
        for (Int32 j = 0; j < V && j < Q && anyHidden; ++j) {
            const bool tri = IsTriangle(polys[j]);
            for (int s = 0; s < SideCount(polys[j]); ++s) {
                if (outQuads[j].edgVis[CoreEdgeOfSide(tri, s)]) continue;
                Int32 u, v;
                SidePoints(polys[j], s, u, v);
                if (owner[EdgeKey(u, v)] == j) hiddenSel.Select(4 * j + s);
            }
        }
        // A new object has no hidden edges: the table only when some are.
        Neighbor nb;
        if (anyHidden && nb.Init(P, polys, V)) op->SetSelectedEdges(nb, hiddenSel, EDGESELECTIONTYPE_HIDDEN);
        // UVW tags, each at the front.
        for (int m = 0; m < outMaps.Count(); ++m) {
            const QuadMap<double>* map = outMaps[m];
            if (!map) continue;
            BaseTag* tag = UVWTag::Alloc(V);
            if (!tag) continue;
            tag->SetName(String(map->Text()));
            UVWStruct* entries = tag->GetDataAddressW();
            for (Int32 j = 0; j < V && j < map->uvQuads.m_count && j < Q && entries; ++j) {
                const UvQuad<double>& u = map->uvQuads[j];
                UVWStruct s;
                if (sides[std::size_t(j)] == 3) {
                    s.a = WriteUvw(u.uv[2]), s.b = WriteUvw(u.uv[1]), s.c = WriteUvw(u.uv[0]);
                } else {
                    s.a = WriteUvw(u.uv[3]), s.b = WriteUvw(u.uv[2]), s.c = WriteUvw(u.uv[1]), s.d = WriteUvw(u.uv[0]);
                }
                entries[j] = s;
            }
            op->InsertTag(tag, nullptr);
        }
    }
    KALDO_ASSERT_VALID(CheckBuilt, *this);
    return ok;
}

inline void C4dElements::WriteMat(Wrap& wrap)
{
    using namespace c4d_elements_detail;
    if (mats.Count() == 0 || !m_built) return;
    BaseDocument* doc = m_matDoc;
    if (!doc)
        if (s_wrapDocument) doc = s_wrapDocument(wrap);
    DynamicArray<int> used, list;
    const bool someNone = CalcReducedMat(used, list);
    BaseTag* at = m_built->GetTag(Tuvw);
    const bool withSel = list.m_count > 1 || someNone;
    for (int i = 0; i < list.m_count; ++i) {
        const int mi = list[i];
        auto* mat = mi >= 0 && mi < mats.Count() ? dynamic_cast<C4dMaterial*>(mats[mi]) : nullptr;
        BaseTag* tex = BaseTag::Alloc(Ttexture);
        if (!tex) continue;
        tex->SetMaterial(mat ? mat->WriteMtl(doc) : nullptr);
        if (outMaps.Count() > 0) tex->GetDataInstance()->SetInt32(TEXTURETAG_PROJECTION, TEXTURETAG_PROJECTION_UVW);
        if (withSel) {
            char name[64];
            std::snprintf(name, sizeof name, "Polygon Selection %i", i + 1);
            if (BaseTag* sel = BaseTag::Alloc(Tpolyselect)) {
                sel->SetName(String(name));
                for (int j = 0; j < outQuads.m_count && j < m_built->GetPolygonCount(); ++j)
                    if (outQuads[j].matI == mi) sel->GetBaseSelect()->Select(j);
                m_built->InsertTag(sel, at);
                at = sel;
            }
            tex->GetDataInstance()->SetString(TEXTURETAG_RESTRICTION, String(name));
        }
        m_built->InsertTag(tex, at);
        at = tex;
    }
}

// ---- validator ----
inline bool C4dElements::CheckBuilt(const C4dElements& e, const char** why)
{
    using namespace c4d_elements_detail;
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    const PolygonObject* op = e.m_built;
    if (!op) return true;
    const Int32 P = op->GetPointCount(), V = op->GetPolygonCount();
    for (Int32 j = 0; j < V; ++j)
        if (!InRange(op->GetPolygonR()[j], P)) return fail("a polygon index outside the points");
    if (e.m_committed) {
        if (V != e.outQuads.m_count) return fail("the polygon count differs from the output quads");
        for (Int32 j = 0; j < V; ++j)
            if (IsTriangle(op->GetPolygonR()[j]) != (e.outQuads[j].Corners() == 3))
                return fail("c = d on a polygon that is no output triangle, or not on one that is");
    }
    for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) {
        if (t->GetType() == Tuvw && t->GetDataCount() != V) return fail("a UVW tag without one entry per polygon");
        if (t->GetType() == Tpolyselect)
            for (Int32 j : const_cast<BaseTag*>(t)->GetBaseSelect()->Items())
                if (j < 0 || j >= V) return fail("a selected polygon outside the polygons");
    }
    return true;
}
