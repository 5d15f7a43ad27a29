// Fuzz target: a host object's parameter container of any entries, kinds, counts and memory
// chunks, read into a panel (in a tag of a wall, so that materials have their document) with a
// hidden row of every value class, a real row and an integer-pair row. Nothing reads past an
// entry (the sanitizers), nothing is allocated from a count, and what the rows then write reads
// back equal: the cells after reading it are as before, and writing them again gives the same
// container.
//
// Input: records, a cut one ends the input:
//   op % 9: 0 Int32 (id, i32), 1 Float (id, f64), 2 Bool (id, u8), 3 Vector (id, 3 f64),
//           4 String (id, u8 n, n bytes of UTF-8), 5 memory (id, u16 n, n bytes),
//           6 link (id, u8: the first, the second document material or none),
//           7 a sub-container begins (id; at most 4 deep), 8 the open sub-container ends
// An id byte of 255 is followed by a raw i32. Otherwise, at the top level, row b % kRows plus
// (b / kRows) % 3 (the ids of a materials list); inside a sub-container, b - 1. Sub-containers
// still open at the end are closed in order.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/cell/values/ContCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/MaterialsCell.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/SObject.h"
#include "core/foundation_cells/EnumCells.h"
#include "hosts/c4d/C4dDblControl.h"
#include "hosts/c4d/C4dHiddenDataControl.h"
#include "hosts/c4d/C4dMaterial.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

constexpr int kHiddenRows = 13;
constexpr int kRows = kHiddenRows + 2;

struct Session {
    TempHome home;
    C4dHost host;
    Session() { Check(PluginStart()); }
};
Session* g_session = nullptr;

class FuzzPanel : public C4dNumPanel {
public:
    template <class T>
    T* Put(T* row)
    {
        return static_cast<T*>(AddToCurrentParent(row));
    }
};

// The cells the rows carry, in row order: every hidden class, then the real and the pair.
void AddValues(HCell& r, const std::vector<BaseMaterial*>& mats)
{
    r.AddValueTag("B", new BoolCell(true));
    r.AddValueTag("I", new IntCell(-7));
    r.AddValueTag("E", new ec_HV(1));
    r.AddValueTag("D", new DblCell(0.25));
    r.AddValueTag("L", new DistCell());
    r.AddValueTag("S", new StringCell("s"));
    r.AddValueTag("P", new PathCell(Path<char>("a/b")));
    r.AddValueTag("R", new RayDCell());
    r.AddValueTag("V", new DAV3DCell());
    auto* w = new ContVec4DCell();
    w->m_cont.Move(new Vec4DCell(Vec4<double>(1, 2, 3, 4)), 2);
    r.AddValueTag("W", w);
    auto* m = new MaterialsCell();
    for (BaseMaterial* mat : mats) m->m_cont.Move(new C4dMaterial(mat), 2);
    r.AddValueTag("M", m);
    auto* x = new DADCell();
    for (int k = 0; k < 300; ++k) x->ValueM().Add(k);
    r.AddValueTag("X", x);
    r.AddValueTag("N", new Cell());
}

// The cell's stream.
std::vector<unsigned char> StreamOf(const Cell& cell)
{
    MemBlock block;
    {
        MemBlockWriter w(block);
        Check(cell.Export(w, false));
    }
    std::vector<unsigned char> bytes(std::size_t(block.ContentSize()));
    MemBlockReader r(block);
    Check(bytes.empty() || r.ReadNextRaw(bytes.data(), bytes.size()));
    return bytes;
}

// Containers equal entry by entry (floats by their bits, memory by its bytes).
bool Same(const BaseContainer& a, const BaseContainer& b)
{
    if (a.GetCount() != b.GetCount()) return false;
    for (int i = 0; i < a.GetCount(); ++i) {
        const GeData* x = a.GetIndexData(i);
        const GeData* y = b.GetDataPointer(a.GetIndexId(i));
        if (!y || x->GetType() != y->GetType()) return false;
        Int64 nx = 0, ny = 0;
        const void* mx = x->GetMemory(nx);
        const void* my = y->GetMemory(ny);
        const double fx = x->GetFloat(), fy = y->GetFloat();
        if (x->GetInt32() != y->GetInt32() || std::memcmp(&fx, &fy, sizeof fx) != 0 ||
            !(x->GetString() == y->GetString()) || x->GetBool() != y->GetBool() || nx != ny ||
            (nx > 0 && std::memcmp(mx, my, std::size_t(nx)) != 0))
            return false;
        if ((x->GetContainer() == nullptr) != (y->GetContainer() == nullptr)) return false;
        if (x->GetContainer() && !Same(*x->GetContainer(), *y->GetContainer())) return false;
    }
    // Vectors and links compare through the entries' own reads.
    for (int i = 0; i < a.GetCount(); ++i) {
        const Int32 id = a.GetIndexId(i);
        const Vector u = a.GetVector(id), v = b.GetVector(id);
        if (std::memcmp(&u, &v, sizeof u) != 0 || a.GetLink(id, nullptr) != b.GetLink(id, nullptr)) return false;
    }
    return true;
}

// Reads the input's records into a container.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size, const std::vector<int>& rowIds,
           const std::vector<BaseMaterial*>& mats)
        : m_data(data), m_size(size), m_row_ids(rowIds), m_mats(mats)
    {
    }

    void Build(BaseContainer& top)
    {
        std::vector<std::pair<Int32, BaseContainer>> open;
        auto current = [&]() -> BaseContainer& { return open.empty() ? top : open.back().second; };
        for (;;) {
            std::uint8_t op = 0;
            if (!Byte(op)) break;
            op %= 9;
            if (op == 8) {
                if (open.empty()) continue;
                std::pair<Int32, BaseContainer> done = std::move(open.back());
                open.pop_back();
                current().SetContainer(done.first, done.second);
                continue;
            }
            Int32 id = 0;
            if (!Id(int(open.size()), id)) break;
            BaseContainer& c = current();
            if (op == 0) {
                Int32 v = 0;
                if (!Raw(&v, sizeof v)) break;
                c.SetInt32(id, v);
            } else if (op == 1) {
                double v = 0;
                if (!Raw(&v, sizeof v)) break;
                c.SetFloat(id, v);
            } else if (op == 2) {
                std::uint8_t v = 0;
                if (!Byte(v)) break;
                c.SetBool(id, (v & 1) != 0);
            } else if (op == 3) {
                double v[3];
                if (!Raw(v, sizeof v)) break;
                c.SetVector(id, Vector{v[0], v[1], v[2]});
            } else if (op == 4) {
                std::uint8_t n = 0;
                if (!Byte(n) || m_size - m_at < n) break;
                c.SetString(id, String(reinterpret_cast<const char*>(m_data + m_at), n, STRINGENCODING_UTF8));
                m_at += n;
            } else if (op == 5) {
                std::uint16_t n = 0;
                if (!Raw(&n, sizeof n) || m_size - m_at < n) break;
                void* mem = n ? C4dHostAlloc(n) : nullptr;
                if (n && !mem) break;
                if (n) std::memcpy(mem, m_data + m_at, n);
                m_at += n;
                c.SetMemory(id, mem, n);
            } else if (op == 6) {
                std::uint8_t v = 0;
                if (!Byte(v)) break;
                c.SetLink(id, std::size_t(v % 3) < m_mats.size() ? m_mats[std::size_t(v % 3)] : nullptr);
            } else if (op == 7 && open.size() < 4) {
                open.emplace_back(id, BaseContainer());
            }
        }
        while (!open.empty()) {
            std::pair<Int32, BaseContainer> done = std::move(open.back());
            open.pop_back();
            current().SetContainer(done.first, done.second);
        }
    }

private:
    bool Byte(std::uint8_t& b) { return Raw(&b, 1); }
    bool Raw(void* out, std::size_t n)
    {
        if (m_size - m_at < n) return false;
        std::memcpy(out, m_data + m_at, n);
        m_at += n;
        return true;
    }
    bool Id(int depth, Int32& id)
    {
        std::uint8_t b = 0;
        if (!Byte(b)) return false;
        if (b == 255) return Raw(&id, sizeof id);
        if (depth > 0) {
            id = Int32(b) - 1;
        } else {
            id = m_row_ids[std::size_t(b % kRows)] + (b / kRows) % 3;
        }
        return true;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    const std::vector<int>& m_row_ids;
    const std::vector<BaseMaterial*>& m_mats;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_session) g_session = new Session();
    C4dHost& host = g_session->host;
    host.MakeCurrent();
    BaseDocument* doc = BaseDocument::Alloc();
    InsertBaseDocument(doc);
    BaseObject* op = BaseObject::Alloc(kWallObjId);
    doc->InsertObject(op, nullptr, nullptr);
    GObj* wall = SetWall(op);
    Check(wall != nullptr);
    std::vector<BaseMaterial*> mats;
    for (const char* name : {"red", "blue"}) {
        Material* m = Material::Alloc();
        m->SetName(String(name));
        doc->InsertMaterial(m);
        mats.push_back(m);
    }
    {
        SObject<HCell> root(new HCell());
        AddValues(*root.Obj(), mats);
        C4dNumPanel tmpl(Crc64OfName("C4dHiddenDataFuzzOwner"));
        tmpl.PreprocessIDs();
        FuzzPanel* panel = new FuzzPanel();
        Check(wall->AddValueTag("FuzzHidden", panel) != nullptr);
        panel->AddTagsRootPath(*root.Obj(), true);
        panel->Ini(tmpl);
        Check(panel->ChildCount() == kHiddenRows);
        DblParamCell range;
        range.IniRatio(0.5, -10.0, 10.0);
        HCell& r = *root.Obj();
        r.AddValueTag("Real", new DblCell(0.5));
        r.AddValueTag("Pair", new Vec2ICell(Vec2<int>(1, 2)));
        C4dDblControl* real =
            panel->Put(new C4dDblControl(-1, TagPath(), e_UnitType_Distance, range, "r", ConditionWrapper()));
        C4dIntVec2Control* pair =
            panel->Put(new C4dIntVec2Control(-1, TagPath(), Cell::kShortKey, "p", ConditionWrapper()));
        real->SetPanel(*panel);
        pair->SetPanel(*panel);
        real->IniExTag(r, *r.TagAt(kHiddenRows));
        pair->IniExTag(r, *r.TagAt(kHiddenRows + 1));
        std::vector<int> ids;
        for (int i = 0; i < kRows; ++i) ids.push_back(static_cast<C4dControl*>(panel->ChildAt(i))->ItemId());

        BaseContainer input;
        Reader(data, size, ids, mats).Build(input);
        panel->ImportFromPanel(&input);

        // What the rows write now reads back into the same cells and is written the same again.
        BaseContainer first;
        panel->ExportToPanel(&first);
        // Cells compare by their streams (a list of reals may hold NaN, equal to itself only so).
        std::vector<std::vector<unsigned char>> before;
        for (int i = 0; i < r.TagCount(); ++i) before.push_back(StreamOf(*r.TagValueAt(i)->Value()));
        panel->ImportFromPanel(&first);
        for (int i = 0; i < r.TagCount(); ++i) Check(StreamOf(*r.TagValueAt(i)->Value()) == before[std::size_t(i)]);
        BaseContainer second;
        panel->ExportToPanel(&second);
        Check(Same(first, second));
    }
    KillDocument(doc);
    C4dScene::DeleteScenes();
    return 0;
}
