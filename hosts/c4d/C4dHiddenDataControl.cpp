// C4dHiddenDataControl: the layouts of hidden values in the host object's container.
#include "hosts/c4d/C4dHiddenDataControl.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "core/cell/args/ParameterMap.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/MaterialsCell.h"
#include "core/foundation/MemBlock.h"
#include "hosts/c4d/C4dMaterial.h"
#include "hosts/c4d/C4dScene.h"

namespace {

// Pieces of the blocks a stream is gathered, kept or joined in here: large, so that a big cell
// costs few allocations.
constexpr unsigned long long kWorkPieceSize = 65536;

// Copies one tag's value to and from the host object's parameter container. KindOf sorts the
// value's class key into a kind, and TypeOfClass, ExportToPanel and ImportFromPanel each switch on
// it, so a new kind needs a case in all three. IniExTag has to obtain the id before either copy
// runs, since both work under m_item_id. Classes without a layout of their own travel as their
// stream, which WriteChunks cuts into chunks and ReadChunks puts together again.
enum Kind : int {
    kNothing,
    kBool,
    kInt,
    kEnum,
    kDbl,
    kDist,
    kString,
    kPath,
    kRay,
    kVec3List,
    kVec4List,
    kMaterials,
    kBytes,
};

// Exact keys are compared first and the inheritance test comes after them, so a class with a kind
// of its own does not end up as kEnum. A class merely derived from one of the exact ones does not
// match here and is carried as kBytes, unless it is an enumeration.
Kind KindOf(unsigned long long key)
{
    if (key == Cell::kShortKey || key == PanHiddenDataControl::kPFileContCellKey) return kNothing;
    if (key == BoolCell::kShortKey) return kBool;
    if (key == IntCell::kShortKey) return kInt;
    if (key == DblCell::kShortKey) return kDbl;
    if (key == DistCell::kShortKey) return kDist;
    if (key == StringCell::kShortKey) return kString;
    if (key == PathCell::kShortKey) return kPath;
    if (key == RayDCell::kShortKey) return kRay;
    if (key == DAV3DCell::kShortKey) return kVec3List;
    if (key == ContVec4DCell::kShortKey) return kVec4List;
    if (key == MaterialsCell::kShortKey) return kMaterials;
    if (Cell::IsInherited(key, EnumICell::kShortKey)) return kEnum;
    return kBytes;
}

Vec3<double> VecOf(const Vector& v) { return Vec3<double>(v.x, v.y, v.z); }
Vector HostVec(const Vec3<double>& v) { return Vector{v.x, v.y, v.z}; }
bool Finite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The entry at id when it is of type t, else null.
const GeData* EntryOf(const BaseContainer& c, Int32 id, GeData::Type t)
{
    const GeData* d = c.GetDataPointer(id);
    return d && d->GetType() == t ? d : nullptr;
}

// A finite vector entry into out; false when missing, of another kind or not finite.
bool ReadVector(const BaseContainer& c, Int32 id, Vector& out)
{
    if (!EntryOf(c, id, GeData::kVector)) return false;
    out = c.GetVector(id);
    return Finite(out);
}

// On failure out keeps its old value, unlike in ReadVector, which may already have stored a vector
// that is not finite.
bool ReadFloat(const BaseContainer& c, Int32 id, double& out)
{
    const GeData* d = EntryOf(c, id, GeData::kFloat);
    if (!d || !std::isfinite(d->GetFloat())) return false;
    out = d->GetFloat();
    return true;
}

// A list's count: the Int32 at 0 (missing: 0); false when it is of another kind or negative.
bool ReadCount(const BaseContainer& c, int& count)
{
    const GeData* d = c.GetDataPointer(0);
    // A missing count stands for a valid empty list, so an import then empties the cell instead of
    // leaving it alone.
    if (!d) {
        count = 0;
        return true;
    }
    if (d->GetType() != GeData::kInt || d->GetInt32() < 0) return false;
    count = d->GetInt32();
    return true;
}

// The document of the panel's scene, or null.
BaseDocument* SceneDocument(const ObjPanelControl& row)
{
    const ObjPanel* panel = row.PanelP();
    // A scene of another class gives null as well, and both materials copies then do nothing.
    const C4dScene* scene = panel ? dynamic_cast<const C4dScene*>(panel->SceneP()) : nullptr;
    return scene ? scene->Document() : nullptr;
}

// The host allocator, for the pieces that become the container's chunks.
unsigned char* TakeHostBytes(unsigned long long n) { return static_cast<unsigned char*>(C4dHostAlloc(std::size_t(n))); }
void GiveHostBytes(unsigned char* data) { C4dHostFree(data); }
const PieceBytes kHostBytes{&TakeHostBytes, &GiveHostBytes};

// The cell's stream, written straight into host buffers of a chunk each, into sub; false (sub
// incomplete) when the cell cannot be written or a buffer cannot be had.
bool WriteChunks(const Cell& cell, BaseContainer& sub)
{
    MemBlock block;
    // Piece size and allocator are set before the writer exists, because they decide how its
    // pieces are made: each piece becomes one chunk.
    block.SetPieceSize(C4dHiddenDataControl::kChunkSize);
    block.SetPieceBytes(&kHostBytes);
    {
        // The inner scope ends the writer before HandOver takes the pieces out of the block.
        MemBlockWriter writer(block);
        if (!cell.Export(writer, false)) return false;
    }
    Int32 chunks = 0;
    // Chunk k goes to id k + 2, as ids 0 and 1 hold the block size and the count. A stream of 2500
    // bytes gives chunks of 1024, 1024 and 452 bytes at ids 2, 3 and 4, and a count of 3.
    block.HandOver([&](unsigned char* data, unsigned long long n) {
        sub.SetMemory(chunks + 2, data, Int64(n));
        ++chunks;
    });
    sub.SetInt32(0, C4dHiddenDataControl::kChunkSize);
    // The count is known only after the pieces have been handed over.
    sub.SetInt32(1, chunks);
    return true;
}

// The chunks of sub as one stream: a view of them where they are cut evenly (as written here),
// else their bytes joined. The view's links live in m_links, so the block goes with this.
struct ChunkStream {
    // Declared before m_block and therefore destroyed after it, so the borrowed links exist for as
    // long as the block does.
    std::unique_ptr<Block[]> m_links;
    MemBlock m_block;
};

// sub's chunks into stream; false when the block size or the count is bad or a chunk is missing.
bool ReadChunks(const BaseContainer& sub, ChunkStream& stream)
{
    const GeData* size = sub.GetDataPointer(0);
    // A missing block size falls back to kChunkSize and a missing count to 0, so an empty
    // sub-container reads as an empty stream, not as a failure.
    int pieceSize = C4dHiddenDataControl::kChunkSize;
    if (size) {
        if (size->GetType() != GeData::kInt) return false;
        pieceSize = size->GetInt32();
    }
    if (pieceSize < 1 || pieceSize > C4dHiddenDataControl::kMaxBlockSize) return false;
    int count = 0;
    if (const GeData* n = sub.GetDataPointer(1)) {
        if (n->GetType() != GeData::kInt || n->GetInt32() < 0) return false;
        count = n->GetInt32();
    }
    // Every chunk is found before anything is allocated; even chunks are read in place. The block
    // size is checked as stored: the bytes are the same in pieces of any size.
    Int64 even = 0, last = 0;
    for (int k = 0; k < count; ++k) {
        // An entry id past Int32 cannot hold a chunk: the count is larger than the entries.
        if (k > 0x7FFFFFFF - 2) return false;
        const GeData* d = EntryOf(sub, k + 2, GeData::kMemory);
        if (!d) return false;
        Int64 bytes = 0;
        d->GetMemory(bytes);
        if (k == 0) even = bytes;
        else if (last != even) even = 0;
        last = bytes;
    }
    // The final chunk may be shorter than the others but not longer: 100, 100, 300 passes the loop
    // with even at 100 and is turned away here by last <= even. Empty chunks and lengths above the
    // largest piece size also go to the joining path.
    if (count > 0 && even > 0 && last > 0 && last <= even && (unsigned long long)even <= MemBlock::kMaxPieceSize) {
        stream.m_links.reset(new (std::nothrow) Block[std::size_t(count)]);
        if (!stream.m_links) return false;
        for (int k = 0; k < count; ++k) {
            Int64 bytes = 0;
            // Read only: a borrowed block refuses writers.
            stream.m_links[k].data = static_cast<unsigned char*>(const_cast<void*>(sub.GetMemory(k + 2, bytes)));
            stream.m_links[k].next = k + 1 < count ? &stream.m_links[k + 1] : nullptr;
        }
        // The view points into sub's own memory, so sub must stay unchanged until the stream has
        // been read.
        return stream.m_block.Borrow(&stream.m_links[0], (unsigned long long)even, (unsigned long long)last);
    }
    // Chunks of uneven length are copied one after another, which makes the result independent of
    // sub's lifetime.
    if (!stream.m_block.SetPieceSize(kWorkPieceSize)) return false;
    MemBlockWriter writer(stream.m_block);
    for (int k = 0; k < count; ++k) {
        Int64 bytes = 0;
        const void* data = sub.GetMemory(k + 2, bytes);
        if (bytes > 0 && !writer.AddRaw(data, (unsigned long long)bytes)) return false;
    }
    return true;
}

}  // namespace

// The number only serves the id request in IniExTag and does not settle the layout: a ray shares 4
// with a plain double, yet one is a sub-container and the other a Float.
int C4dHiddenDataControl::TypeOfClass(unsigned long long key)
{
    switch (KindOf(key)) {
        case kNothing:
            return 0;
        case kBool:
            return 1;
        case kInt:
        case kEnum:
            return 2;
        case kDbl:
        case kRay:
            return 4;
        case kDist:
            return 5;
        case kString:
        case kPath:
            return 8;
        case kVec3List:
            return 25;
        case kVec4List:
            return 26;
        case kMaterials:
            return 27;
        case kBytes:
            break;
    }
    return 29;
}

// The materials copies also use id + 1 and id + 2, so the request for ids has to cover all three.
int C4dHiddenDataControl::WindowIdCount() const { return m_value_key == MaterialsCell::kShortKey ? 3 : 1; }

void C4dHiddenDataControl::IniExTag(HCell& owner, BTag& tag)
{
    // The base call does the binding, so TagP is asked only afterwards.
    PanHiddenDataControl::IniExTag(owner, tag);
    const Tag* held = TagP();
    const Cell* value = held ? held->Value() : nullptr;
    if (!value) return;
    const int type = TypeOfClass(value->ShortKey());
    // Type 0 classes get no id; both copies return early for them, so m_item_id is not used.
    if (type == 0) return;
    const ObjPanel* panel = PanelP();
    // A missing panel does not stop the request; it is then made with owner key 0.
    m_item_id =
        ParameterMap::ObtainId(panel ? panel->OwnerKey() : 0, WindowIdCount(), ec_ParamMapItemType(type), 0, m_path);
}

void C4dHiddenDataControl::ExportToPanel(BaseContainer* container)
{
    const Tag* tag = TagP();
    const Cell* value = tag ? tag->Value() : nullptr;
    if (!container || !value) return;
    const Int32 id = m_item_id;
    switch (KindOf(value->ShortKey())) {
        case kNothing:
            return;
        case kBool:
            container->SetBool(id, static_cast<const BoolCell*>(value)->Value());
            return;
        case kInt:
            container->SetInt32(id, static_cast<const IntCell*>(value)->Int());
            return;
        case kEnum:
            // KindOf recognises enumerations by inheritance, so the exact class is unknown here
            // and the cast is checked; when it fails, the container is left as it was.
            if (const EnumICell* e = dynamic_cast<const EnumICell*>(value)) container->SetInt32(id, e->Int());
            return;
        case kDbl:
        case kDist:
            // The cast covers both kinds and relies on DistCell being a DblCell.
            container->SetFloat(id, static_cast<const DblCell*>(value)->Value());
            return;
        case kString:
            container->SetString(id, String(static_cast<const StringCell*>(value)->Text()));
            return;
        case kPath:
            container->SetString(id, String(static_cast<const PathCell*>(value)->Value().Text()));
            return;
        case kRay: {
            const BRay<double>& ray = static_cast<const RayDCell*>(value)->Value();
            BaseContainer sub;
            sub.SetVector(0, HostVec(ray.origin));
            sub.SetVector(1, HostVec(ray.direction));
            container->SetContainer(id, std::move(sub));
            return;
        }
        case kVec3List: {
            const VectorArray3D& list = static_cast<const DAV3DCell*>(value)->Value();
            BaseContainer sub;
            sub.SetInt32(0, list.m_count);
            for (int k = 0; k < list.m_count; ++k) sub.SetVector(k + 1, HostVec(list.m_array[k]));
            container->SetContainer(id, std::move(sub));
            return;
        }
        case kVec4List: {
            const Container<Vec4DCell>& list = static_cast<const ContVec4DCell*>(value)->m_cont;
            BaseContainer sub;
            sub.SetInt32(0, list.Count());
            for (int k = 0; k < list.Count(); ++k) {
                // A null element still takes its two ids, as a zero vector with w = 1, so the
                // count stays right and later elements keep their places. Element 3 uses ids 7 and
                // 8.
                const Vec4<double> v = list[k] ? list[k]->Value() : Vec4<double>(0, 0, 0, 1);
                sub.SetVector(2 * k + 1, Vector{v.x, v.y, v.z});
                sub.SetFloat(2 * k + 2, v.w);
            }
            container->SetContainer(id, std::move(sub));
            return;
        }
        case kMaterials: {
            BaseDocument* doc = SceneDocument(*this);
            // Links are stored relative to a document; without one, none of the three entries is
            // touched.
            if (!doc) return;
            const MaterialsCell& list = *static_cast<const MaterialsCell*>(value);
            BaseContainer names, colours, links;
            names.SetInt32(0, list.Count());
            colours.SetInt32(0, list.Count());
            links.SetInt32(0, list.Count());
            for (int k = 0; k < list.Count(); ++k) {
                // A null material keeps its place in all three lists, because the import reads
                // names, colours and links by the same index.
                const BMaterial* m = list.At(k);
                names.SetString(k + 1, String(m ? m->Text() : ""));
                colours.SetVector(k + 1, m ? HostVec(m->colour) : Vector());
                const C4dMaterial* host = dynamic_cast<const C4dMaterial*>(m);
                BaseMaterial* linked = host ? host->Linked() : nullptr;
                // A material that belongs to another document is stored as a null link, while its
                // name and colour are still kept.
                links.SetLink(k + 1, linked && linked->GetDocument() == doc ? linked : nullptr);
            }
            container->SetContainer(id, std::move(names));
            container->SetContainer(id + 1, std::move(colours));
            container->SetContainer(id + 2, std::move(links));
            return;
        }
        case kBytes: {
            BaseContainer sub;
            // A failed WriteChunks can leave sub half filled; it is dropped, and the container
            // keeps its earlier entry.
            if (WriteChunks(*value, sub)) container->SetContainer(id, std::move(sub));
            return;
        }
    }
}

// In each case tag->Dirty() runs before the cell is changed. Lists and chunked streams have their
// entries checked before the cell is touched, so a refused entry leaves the old contents in place.
void C4dHiddenDataControl::ImportFromPanel(const BaseContainer* container, int)
{
    Tag* tag = TagP();
    Cell* value = tag ? tag->Value() : nullptr;
    if (!container || !value) return;
    const Int32 id = m_item_id;
    switch (KindOf(value->ShortKey())) {
        case kNothing:
            return;
        case kBool: {
            const bool v = container->GetBool(id, false);
            tag->Dirty();
            static_cast<BoolCell*>(value)->ValueM() = v;
            return;
        }
        case kInt: {
            const int v = container->GetInt32(id, 0);
            tag->Dirty();
            *static_cast<IntCell*>(value)->IntM() = v;
            return;
        }
        case kEnum: {
            EnumICell* e = dynamic_cast<EnumICell*>(value);
            if (!e) return;
            // With a Count() of 4, the values -1 to 3 are kept, while -2 and 4 both become -1.
            const int v = container->GetInt32(id, 0);
            tag->Dirty();
            // As a stream does: a value outside the enumeration becomes none.
            e->IntM() = v >= -1 && v < e->Count() ? v : -1;
            return;
        }
        case kDbl:
        case kDist: {
            const double v = container->GetFloat(id, 0.0);
            // Tested before Dirty, so a NaN or an infinity neither marks the tag nor changes the
            // cell.
            if (!std::isfinite(v)) return;
            tag->Dirty();
            static_cast<DblCell*>(value)->ValueM() = v;
            return;
        }
        case kString:
        case kPath: {
            const DynamicString<char> text = C4dHostUtf8(container->GetString(id));
            tag->Dirty();
            // Only strings and paths reach this case, so a failed cast means a PathCell.
            if (StringCell* s = dynamic_cast<StringCell*>(value)) s->ValueM() = text;
            else static_cast<PathCell*>(value)->ValueM() = ::Path<char>(text);
            return;
        }
        case kRay: {
            tag->Dirty();
            const BaseContainer* sub = container->GetContainerInstance(id);
            Vector a, b;
            // Both vectors are read before the ray is assigned, so a good origin with a bad
            // direction changes nothing.
            if (!sub || !ReadVector(*sub, 0, a) || !ReadVector(*sub, 1, b)) return;
            static_cast<RayDCell*>(value)->ValueM() = BRay<double>(VecOf(a), VecOf(b));
            return;
        }
        case kVec3List: {
            const BaseContainer* sub = container->GetContainerInstance(id);
            tag->Dirty();
            int count = 0;
            if (!sub || !ReadCount(*sub, count)) return;
            Vector v;
            // This pass only checks. A stored count of 1000000 with three vectors behind it stops
            // at k = 4, before the list has taken any memory.
            for (int k = 1; k <= count; ++k)
                if (!ReadVector(*sub, k, v)) return;
            VectorArray3D list;
            for (int k = 1; k <= count; ++k) {
                ReadVector(*sub, k, v);
                list.Add(VecOf(v), count);
            }
            // A list that came out shorter than the count is dropped, and the cell keeps its old
            // one.
            if (list.m_count != count) return;
            // After the swap the old array belongs to the local list and goes with it.
            static_cast<DAV3DCell*>(value)->ValueM().Swap(list);
            return;
        }
        case kVec4List: {
            const BaseContainer* sub = container->GetContainerInstance(id);
            tag->Dirty();
            int count = 0;
            // Each element needs two ids, so the bound keeps 2 * k + 2 inside Int32: for the
            // largest count, 0x3FFFFFFE, the last id is 0x7FFFFFFC.
            if (!sub || !ReadCount(*sub, count) || count > 0x3FFFFFFE) return;
            Vector v;
            double w = 0;
            for (int k = 0; k < count; ++k)
                if (!ReadVector(*sub, 2 * k + 1, v) || !ReadFloat(*sub, 2 * k + 2, w)) return;
            Container<Vec4DCell> list;
            for (int k = 0; k < count; ++k) {
                ReadVector(*sub, 2 * k + 1, v);
                ReadFloat(*sub, 2 * k + 2, w);
                list.Move(new Vec4DCell(Vec4<double>(v.x, v.y, v.z, w)), count);
            }
            static_cast<ContVec4DCell*>(value)->m_cont.Swap(list);
            return;
        }
        case kMaterials: {
            const BaseContainer* names = container->GetContainerInstance(id);
            const BaseContainer* colours = container->GetContainerInstance(id + 1);
            const BaseContainer* links = container->GetContainerInstance(id + 2);
            BaseDocument* doc = SceneDocument(*this);
            if (!names || !colours || !links || !doc) return;
            int count = 0;
            // The count comes from the names alone; those stored with the colours and links are
            // not read. The loop below therefore looks for each index in all three.
            if (!ReadCount(*names, count)) return;
            Vector c;
            for (int k = 1; k <= count; ++k)
                if (!EntryOf(*names, k, GeData::kString) || !ReadVector(*colours, k, c) ||
                    !EntryOf(*links, k, GeData::kLink))
                    return;
            tag->Dirty();
            // The list is trimmed or grown in place instead of being swapped, so materials within
            // the new count stay the same objects and only their contents change. Going from 5 to
            // 3 deletes index 4 and then index 3; going from 3 to 5 appends two new ones.
            MaterialsCell& list = *static_cast<MaterialsCell*>(value);
            while (list.m_cont.Count() > count) list.m_cont.Delete(list.m_cont.Count() - 1);
            while (list.m_cont.Count() < count) {
                BMaterial* m = MaterialsCell::NewMaterial();
                if (!m) return;
                list.m_cont.Move(m, count);
            }
            for (int k = 1; k <= count; ++k) {
                // Entries count from 1 in the containers but from 0 in m_cont.
                BMaterial* m = list.m_cont[k - 1];
                if (!m) continue;
                ReadVector(*colours, k, c);
                // The stored name and colour are set after construction from the link, so they
                // take precedence over whatever the linked material supplied. Copy then carries
                // the result into the existing material.
                C4dMaterial read(links->GetMaterialLink(k, doc));
                read.ValueM() = C4dHostUtf8(names->GetString(k));
                read.colour = VecOf(c);
                m->Copy(read);
            }
            return;
        }
        case kBytes: {
            const BaseContainer* sub = container->GetContainerInstance(id);
            if (!sub) return;
            ChunkStream stream;
            // The chunks are validated before Dirty, so a bad sub-container leaves tag and cell
            // untouched.
            if (!ReadChunks(*sub, stream)) return;
            tag->Dirty();
            // The reader works on stream's block, which may in turn view sub's memory; stream is
            // declared earlier and so outlives it.
            MemBlockReader reader(stream.m_block);
            value->ImportWhole(reader, 0.0, nullptr);
            return;
        }
    }
}
