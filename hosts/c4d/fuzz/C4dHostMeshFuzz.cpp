// Fuzz target: a host polygon object with its tags as a careless or hostile host would give it:
// polygon indices outside the points (-1 among them), hidden-edge ids of any value, UVW tags of
// any count and names of any bytes, polygon selections with indices outside the polygons, texture
// tags whose material is missing or whose restriction names nothing, tags on the generator only.
// The mesh is read into C4dElements (every index read lies in range and every map stays aligned
// with the quads), copied into fresh elements, built back and given its materials; CheckBuilt
// holds.
//
// Input (little-endian): u8 point count, then per point three int16 (sixteenths); u8 polygon
// count, then per polygon four int32; u8 hidden-edge count, then per edge an int16 id; u8 tag
// count, then per tag: u8 kind (0 UVW, 1 selection, 2 texture, 3 texture on the generator), u8
// name length and the name's bytes, then for UVW an u16 entry count (at most 512) and per entry
// eight int8 (sixty-fourths: a to d, U and V), for a selection an u8 count and as many int16, for
// a texture an u8 material (0 or 1; any other: none) and an u8 restriction length and its bytes.
// The reading stops at the end of the input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dWrap.h"
#include "standins/c4d/C4dHost.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    bool Ok() const { return at <= size; }
    std::uint32_t Bytes(int n)
    {
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k) v |= std::uint32_t(at < size ? data[at] : 0) << (8 * k), ++at;
        return v;
    }
    int U8() { return int(Bytes(1)); }
    int I8() { return int(std::int8_t(Bytes(1))); }
    int I16() { return int(std::int16_t(Bytes(2))); }
    int U16() { return int(Bytes(2)); }
    Int32 I32() { return Int32(Bytes(4)); }
    std::string Text()
    {
        const int n = U8();
        std::string s;
        for (int k = 0; k < n && at < size; ++k) s += char(data[at++]);
        return s;
    }
};

void CheckRead(const C4dElements& e)
{
    for (int j = 0; j < e.inQuads.m_count; ++j) {
        const Quad& q = e.inQuads[j];
        Check(q.n == 3 || q.n == 4);
        for (int k = 0; k < q.n; ++k) Check(q.pnt[k] >= 0 && q.pnt[k] < e.inPnts.m_count);
        Check(q.matI >= -1 && q.matI < e.mats.Count());
    }
    for (int m = 0; m < e.inMaps.Count(); ++m) Check(e.inMaps[m]->uvQuads.m_count == e.inQuads.m_count);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    C4dHost host;
    CreateC4dPluginDescTable();
    {
        BaseDocument* doc = GetActiveDocument();
        BaseMaterial* mats[2] = {Material::Alloc(), Material::Alloc(false)};
        mats[0]->SetName(String("first"));
        doc->InsertMaterial(mats[0]);
        doc->InsertMaterial(mats[1], mats[0]);
        BaseObject* generator = BaseObject::Alloc(Onull);
        doc->InsertObject(generator, nullptr, nullptr);

        Reader r{data, size};
        const int P = r.U8();
        PolygonObject* mesh = PolygonObject::Alloc(P, 0);
        for (int i = 0; i < P; ++i) {
            const double x = r.I16() / 16.0, y = r.I16() / 16.0, z = r.I16() / 16.0;
            mesh->GetPointW()[i] = Vector{x, y, z};
        }
        const int Q = r.U8();
        mesh->ResizeObject(P, Q);
        for (int j = 0; j < Q; ++j) {
            CPolygon& p = mesh->GetPolygonW()[j];
            p.a = r.I32(), p.b = r.I32(), p.c = r.I32(), p.d = r.I32();
        }
        const int H = r.U8();
        for (int k = 0; k < H; ++k) mesh->EdgeSelection(EDGESELECTIONTYPE_HIDDEN).Select(r.I16());
        const int T = r.U8();
        for (int t = 0; t < T && r.at < size; ++t) {
            const int kind = r.U8() & 3;
            const std::string name = r.Text();
            BaseTag* tag = nullptr;
            if (kind == 0) {
                const int n = r.U16() % 513;
                tag = UVWTag::Alloc(n);
                for (int j = 0; j < n; ++j) {
                    UVWStruct s;
                    for (Vector* v : {&s.a, &s.b, &s.c, &s.d}) v->x = r.I8() / 64.0, v->y = r.I8() / 64.0;
                    tag->SetSlow(j, s);
                }
            } else if (kind == 1) {
                tag = BaseTag::Alloc(Tpolyselect);
                const int n = r.U8();
                for (int k = 0; k < n; ++k) tag->GetBaseSelect()->Select(r.I16());
            } else {
                tag = BaseTag::Alloc(Ttexture);
                const int m = r.U8();
                if (m < 2) tag->SetMaterial(mats[m]);
                tag->GetDataInstance()->SetString(TEXTURETAG_RESTRICTION, String(r.Text().c_str()));
            }
            tag->SetName(String(name.c_str()));
            BaseObject* on = kind == 3 ? generator : mesh;
            BaseTag* last = on->GetFirstTag();
            while (last && last->GetNext()) last = last->GetNext();
            on->InsertTag(tag, last);
        }

        C4dScene* scene = C4dScene::FindSceneDefer(doc);
        SSlave<Wrap> w = scene->MoveWrap(new C4dWrap(*scene, doc, generator), 16);
        C4dElements read, built;
        read.AddMeshC4d(doc, generator, mesh);
        CheckRead(read);
        read.AddMeshC4d(doc, generator, mesh);  // a second mesh after the first
        CheckRead(read);
        built.CopyIn(read, true);
        built.SetMaterialDocument(doc);
        built.BuildBegin(*w.Obj());
        built.BuildEnd();
        const char* why = "";
        Check(C4dElements::CheckBuilt(built, &why));
        built.WriteMat(*w.Obj());
        Check(C4dElements::CheckBuilt(built, &why));
        BaseObject* m = mesh;
        BaseObject::Free(m);
        C4dScene::DeleteScenes();
    }
    host.End();
    C4dPluginDescTable::s_c4d_plugin_desc_table.Reset();
    Check(BaseLink::LiveLinks() == 0);
    return 0;
}
