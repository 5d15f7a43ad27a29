// The stand-in's document container: "C4DS", version 1, the document's name, then its objects in
// tree order (type, parent's index or -1, name, matrix, bits, editor mode, a polygon object's
// points, polygons and three edge selections, the tags with their projection, restriction and
// polygon selection), and from version 2 the object node data's HyperFile (its length, -1 for an
// object without object node data, and its bytes). Little-endian; texts as a 32-bit length and
// UTF-8 bytes. The reader checks every count against the bytes left before it allocates; version
// 1 is still read. A node data whose Read fails fails the document.
#include <cstring>
#include <fstream>
#include <iterator>

#include "standins/c4d/C4dDocument.h"
#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dHyperFile.h"

namespace {
constexpr char kMagic[4] = {'C', '4', 'D', 'S'};
constexpr Int32 kVersion = 2;

class Writer {
public:
    std::vector<unsigned char> bytes;
    void Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void I32(Int32 v) { Raw(&v, 4); }
    void F64(Float v) { Raw(&v, 8); }
    void Text(const String& s)
    {
        const std::string u = s.ToUtf8();
        I32(Int32(u.size()));
        Raw(u.data(), u.size());
    }
    void Vec(const Vector& v) { F64(v.x), F64(v.y), F64(v.z); }
    void Select(const BaseSelect& s)
    {
        I32(s.GetCount());
        for (Int32 i : s.Items()) I32(i);
    }
};

class Reader {
public:
    Reader(const unsigned char* d, std::size_t n) : m_d(d), m_n(n) {}
    bool Raw(void* p, std::size_t n)
    {
        if (!m_ok || m_n - m_at < n) return m_ok = false;
        std::memcpy(p, m_d + m_at, n);
        m_at += n;
        return true;
    }
    Int32 I32()
    {
        Int32 v = 0;
        Raw(&v, 4);
        return v;
    }
    Float F64()
    {
        Float v = 0;
        Raw(&v, 8);
        return v;
    }
    // A count of items of at least itemSize bytes each, within the bytes left.
    Int32 Count(std::size_t itemSize)
    {
        const Int32 n = I32();
        if (n < 0 || std::size_t(n) > (m_n - m_at) / itemSize) m_ok = false;
        return m_ok ? n : 0;
    }
    String Text()
    {
        const Int32 n = Count(1);
        std::string s(std::size_t(n), '\0');
        Raw(s.data(), s.size());
        return String(s.data(), n, STRINGENCODING_UTF8);
    }
    Vector Vec()
    {
        Vector v;
        v.x = F64(), v.y = F64(), v.z = F64();
        return v;
    }
    void Select(BaseSelect& s)
    {
        const Int32 n = Count(4);
        for (Int32 i = 0; i < n && m_ok; ++i) s.Select(I32());
    }
    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    bool AtEnd() const { return m_at == m_n; }
    // n bytes at the reading position (n within the bytes left), skipped.
    const unsigned char* Bytes(std::size_t n)
    {
        if (!m_ok || m_n - m_at < n) return m_ok = false, nullptr;
        const unsigned char* p = m_d + m_at;
        m_at += n;
        return p;
    }

private:
    const unsigned char* m_d;
    std::size_t m_n, m_at = 0;
    bool m_ok = true;
};

void CollectTree(BaseObject* op, Int32 parent, std::vector<std::pair<BaseObject*, Int32>>& out)
{
    for (; op; op = op->GetNext()) {
        out.emplace_back(op, parent);
        CollectTree(op->GetDown(), Int32(out.size()) - 1, out);
    }
}
}  // namespace

std::vector<unsigned char> WriteDocumentBytes(const BaseDocument* doc)
{
    Writer w;
    w.Raw(kMagic, 4);
    w.I32(kVersion);
    std::vector<std::pair<BaseObject*, Int32>> objects;
    if (doc) CollectTree(doc->GetFirstObject(), -1, objects);
    w.Text(doc ? doc->GetName() : String());
    w.I32(Int32(objects.size()));
    for (const auto& [op, parent] : objects) {
        w.I32(op->GetType());
        w.I32(parent);
        w.Text(op->GetName());
        const Matrix m = op->GetMg();
        w.Vec(m.off), w.Vec(m.v1), w.Vec(m.v2), w.Vec(m.v3);
        w.I32(op->GetAllBits());
        w.I32(op->GetEditorMode());
        if (auto* poly = dynamic_cast<PolygonObject*>(op)) {
            w.I32(poly->GetPointCount());
            for (Int32 i = 0; i < poly->GetPointCount(); ++i) w.Vec(poly->GetPointR()[i]);
            w.I32(poly->GetPolygonCount());
            for (Int32 i = 0; i < poly->GetPolygonCount(); ++i) {
                const CPolygon& p = poly->GetPolygonR()[i];
                w.I32(p.a), w.I32(p.b), w.I32(p.c), w.I32(p.d);
            }
            for (Int32 t = 0; t < 3; ++t) w.Select(poly->EdgeSelection(t));
        }
        w.I32(op->TagCount());
        for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) {
            w.I32(t->GetType());
            w.Text(t->GetName());
            w.I32(t->GetDataInstance()->GetInt32(TEXTURETAG_PROJECTION));
            w.Text(t->GetDataInstance()->GetString(TEXTURETAG_RESTRICTION));
            w.Select(*t->GetBaseSelect());
        }
        auto* data = dynamic_cast<ObjectData*>(op->GetNodeData());
        HyperFile hf;
        if (!data || !data->Write(op, &hf)) {
            // A node that cannot write stores nothing of its own.
            w.I32(-1);
            continue;
        }
        w.I32(Int32(hf.Bytes().size()));
        w.Raw(hf.Bytes().data(), hf.Bytes().size());
    }
    return w.bytes;
}

BaseDocument* ReadDocumentBytes(const unsigned char* data, std::size_t size)
{
    if (!data) return nullptr;
    Reader r(data, size);
    char magic[4] = {};
    if (!r.Raw(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return nullptr;
    const Int32 version = r.I32();
    if (version != 1 && version != kVersion) return nullptr;
    BaseDocument* doc = BaseDocument::Alloc();
    if (!doc) return nullptr;
    doc->SetName(r.Text());
    // An object record is at least 120 bytes.
    const Int32 count = r.Count(120);
    std::vector<BaseObject*> made;
    for (Int32 i = 0; i < count && r.Ok(); ++i) {
        const Int32 type = r.I32();
        const Int32 parent = r.I32();
        BaseObject* op = BaseObject::Alloc(type);
        if (!op) break;
        // Placed first, so a record cut short is freed with the document.
        BaseObject* up = parent >= 0 && parent < Int32(made.size()) ? made[std::size_t(parent)] : nullptr;
        BaseObject* last = nullptr;
        for (BaseObject* c = up ? up->GetDown() : doc->GetFirstObject(); c; c = c->GetNext()) last = c;
        doc->InsertObject(op, up, last);
        made.push_back(op);
        op->SetName(r.Text());
        Matrix m;
        m.off = r.Vec(), m.v1 = r.Vec(), m.v2 = r.Vec(), m.v3 = r.Vec();
        op->SetMg(m);
        const Int32 bits = r.I32();
        op->DelBit(~0);
        op->SetBit(bits);
        op->SetEditorMode(r.I32());
        if (auto* poly = dynamic_cast<PolygonObject*>(op)) {
            const Int32 pcnt = r.Count(24);
            poly->ResizeObject(pcnt, 0);
            for (Int32 k = 0; k < pcnt; ++k) poly->GetPointW()[k] = r.Vec();
            const Int32 vcnt = r.Count(16);
            poly->ResizeObject(pcnt, vcnt);
            for (Int32 k = 0; k < vcnt; ++k) {
                CPolygon& p = poly->GetPolygonW()[k];
                p.a = r.I32(), p.b = r.I32(), p.c = r.I32(), p.d = r.I32();
            }
            for (Int32 t = 0; t < 3; ++t) r.Select(poly->EdgeSelection(t));
        }
        const Int32 tags = r.Count(20);
        BaseTag* lastTag = nullptr;
        for (Int32 k = 0; k < tags && r.Ok(); ++k) {
            BaseTag* t = BaseTag::Alloc(r.I32());
            if (!t) break;
            op->InsertTag(t, lastTag);
            lastTag = t;
            t->SetName(r.Text());
            t->GetDataInstance()->SetInt32(TEXTURETAG_PROJECTION, r.I32());
            t->GetDataInstance()->SetString(TEXTURETAG_RESTRICTION, r.Text());
            r.Select(*t->GetBaseSelect());
        }
        if (version < 2 || !r.Ok()) continue;
        const Int32 n = r.I32();
        if (n < 0) continue;
        const unsigned char* bytes = r.Bytes(std::size_t(n));
        auto* node = dynamic_cast<ObjectData*>(op->GetNodeData());
        if (!bytes) break;
        HyperFile hf(bytes, std::size_t(n));
        if (node && !node->Read(op, &hf, 0)) r.Fail();
    }
    if (!r.Ok() || !r.AtEnd()) BaseDocument::Free(doc);
    return doc;
}

BaseDocument* LoadDocument(const Filename& name, Int32 filter, void*, String* error)
{
    if (error) *error = String();
    if ((filter & 1) == 0) return nullptr;
    std::ifstream in(name.GetString().ToUtf8(), std::ios::binary);
    if (!in) return nullptr;
    // A name that opens but cannot be read (a folder, a failing device) loads nothing.
    std::vector<unsigned char> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return nullptr;
    }
    BaseDocument* doc = ReadDocumentBytes(bytes.data(), bytes.size());
    if (doc) doc->m_path = name;
    return doc;
}

Bool SaveDocument(BaseDocument* doc, const Filename& name, Int32 flags, Int32 format)
{
    if (!doc || flags != SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST || format != FORMAT_C4DEXPORT) return false;
    const std::vector<unsigned char> bytes = WriteDocumentBytes(doc);
    std::ofstream out(name.GetString().ToUtf8(), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) return false;
    doc->m_path = name;
    return true;
}
