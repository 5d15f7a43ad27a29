/*
 * Carries the value of a hidden cell between its tag and the host's parameter block. KindOf sorts
 * the value's class key into a kind, and the declaring, writing and reading methods all switch on
 * that kind, so a new kind must be handled in each. AddParamToDesc comes first because it obtains
 * the ids that RefreshHiddenData writes to and ImportFromParamBlock reads from. Simple values use
 * a matching host type, materials use three parallel tables, and cells without a direct host type
 * travel as Base64 text of their exported bytes.
 */
#include "hosts/max/MaxHiddenDataControl.h"

#include <memory>
#include <vector>

#include "core/cell/model/CellLocation.h"
#include "core/cell/stream/CellStream.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/FlagsCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/MaterialsCell.h"
#include "core/foundation/Base64.h"
#include "core/foundation/MemBlock.h"
#include "hosts/max/MaxControlWindows.h"
#include "hosts/max/MaxMaterial.h"
#include "hosts/max/MaxText.h"

namespace {

constexpr unsigned long long kContVec4DKey = Crc64OfName("ContVec4DCell");

enum Kind : int { kBool, kInt, kDbl, kString, kPath, kVec3, kRay, kMaterials, kEnum, kNothing, kEncoded };

// Most kinds need an exact key match, so a class derived from, say, IntCell is encoded instead.
// Only enums and flags are recognised through inheritance, and that test comes after the exact
// ones.
Kind KindOf(unsigned long long key)
{
    if (key == BoolCell::kShortKey) return kBool;
    if (key == IntCell::kShortKey) return kInt;
    // Both keys lead to a cast to DblCell later, so DistCell has to remain derived from it.
    if (key == DblCell::kShortKey || key == DistCell::kShortKey) return kDbl;
    if (key == StringCell::kShortKey) return kString;
    if (key == PathCell::kShortKey) return kPath;
    if (key == Vec3DCell::kShortKey) return kVec3;
    if (key == RayDCell::kShortKey) return kRay;
    if (key == MaterialsCell::kShortKey) return kMaterials;
    if (key == Cell::kShortKey || key == PanHiddenDataControl::kPFileContCellKey) return kNothing;
    if (Cell::IsInherited(key, EnumICell::kShortKey) || Cell::IsInherited(key, FlagsCell::kShortKey)) return kEnum;
    return kEncoded;
}

Point3 PointOf(const Vec3<double>& v)
{
    return Point3(MaxControl::ToFloat(v.x), MaxControl::ToFloat(v.y), MaxControl::ToFloat(v.z));
}

void SetIntOfEnum(Cell& cell, int v)
{
    if (EnumICell* e = dynamic_cast<EnumICell*>(&cell)) {
        // An index outside the list becomes -1, which is itself accepted: with 3 entries, 2 is
        // kept while 3 and -5 both give -1.
        e->IntM() = v >= -1 && v < e->Count() ? v : -1;
    } else if (FlagsCell* f = dynamic_cast<FlagsCell*>(&cell)) {
        // Flags have no range test; the int's bits are taken over as unsigned, and IntOfEnum
        // reverses this.
        f->UIntM() = static_cast<unsigned>(v);
    }
}
int IntOfEnum(const Cell& cell)
{
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(&cell)) return e->Int();
    if (const FlagsCell* f = dynamic_cast<const FlagsCell*>(&cell)) return static_cast<int>(f->UInt());
    return 0;
}

}  // namespace

void MaxHiddenDataControl::Copy(const Cell& source)
{
    PanHiddenDataControl::Copy(source);
    // The table ids are taken only from another control of this class; any other source leaves
    // them as they were.
    if (const MaxHiddenDataControl* o = dynamic_cast<const MaxHiddenDataControl*>(&source); o && o != this) {
        m_names_id = o->m_names_id;
        m_rgb_id = o->m_rgb_id;
        m_ref_id = o->m_ref_id;
    }
}

Cell* MaxHiddenDataControl::LiveValue() const
{
    const Tag* tag = TagP();
    return tag ? tag->Value() : nullptr;
}

int MaxHiddenDataControl::ParamTypeOfKind(int& entries) const
{
    // Counts the values of the kind: 1 for a single value, 2 for a ray's origin and direction, and
    // -1 for materials, kNothing and encoded cells.
    entries = 1;
    switch (KindOf(m_value_key)) {
        case kBool:
            return TYPE_BOOL;
        case kInt:
        case kEnum:
            return TYPE_INT;
        case kDbl:
            return TYPE_FLOAT;
        case kString:
        case kPath:
            return TYPE_STRING;
        case kVec3:
            return TYPE_POINT3;
        case kRay:
            entries = 2;
            return TYPE_POINT3;
        case kMaterials:
            entries = -1;
            return 255;
        case kNothing:
            entries = -1;
            return 16454;
        case kEncoded:
            break;
    }
    entries = -1;
    return m_value_key == kContVec4DKey ? TYPE_POINT4_TAB : 255;
}

void MaxHiddenDataControl::AddParamToDesc(ParamBlockDesc2* desc, int)
{
    if (!desc) return;
    const WideText name = ParamNameOf(*this);
    // Stores the id in m_param_id before declaring the parameter, since refresh and import find
    // the value by that member.
    const auto single = [&](int itemType, ParamType2 type) {
        m_param_id = ObtainControlParamId(*this, 1, itemType, 0);
        desc->AddParam(ParamID(m_param_id), name.Text(), type, 0, 0, p_end);
    };
    switch (KindOf(m_value_key)) {
        case kBool:
            single(1, TYPE_BOOL);
            break;
        case kInt:
        case kEnum:
            single(2, TYPE_INT);
            break;
        case kDbl:
            single(4, TYPE_FLOAT);
            break;
        case kVec3:
            single(10, TYPE_POINT3);
            break;
        case kRay:
            // A ray is one table of two points, with the origin in the first entry and the
            // direction in the next.
            m_param_id = ObtainControlParamId(*this, 1, 25, 2);
            desc->AddParam(ParamID(m_param_id), name.Text(), TYPE_POINT3_TAB, 2, 0, 0, p_end);
            break;
        case kMaterials:
            // The tables start empty and RefreshHiddenData sizes them. Row i of all three
            // describes the same material, so they must keep equal lengths.
            m_names_id = ObtainControlParamId(*this, 1, 23, 0);
            m_rgb_id = ObtainControlParamId(*this, 1, 25, 0);
            m_ref_id = ObtainControlParamId(*this, 1, 27, 0);
            desc->AddParam(ParamID(m_names_id), L"names", TYPE_STRING_TAB, 0, 0, 0, p_end);
            desc->AddParam(ParamID(m_rgb_id), L"rgb", TYPE_POINT3_TAB, 0, 0, 0, p_end);
            desc->AddParam(ParamID(m_ref_id), L"ref", TYPE_REFTARG_TAB, 0, 0, 0, p_end);
            break;
        // Strings, paths, kNothing and encoded cells are all declared as a string parameter.
        default:
            single(8, TYPE_STRING);
            break;
    }
}

bool MaxHiddenDataControl::EncodeCell(const Cell& cell, std::string& text)
{
    MemBlock block;
    {
        // The inner scope ends the writer before the block's size is taken and a reader is opened
        // on it.
        MemBlockWriter writer(block);
        if (!cell.Export(writer, false)) return false;
    }
    const unsigned long long n = block.ContentSize();
    std::vector<unsigned char> bytes(static_cast<std::size_t>(n));
    MemBlockReader reader(block);
    if (n && !reader.ReadNextRaw(bytes.data(), n)) return false;
    text.assign(std::size_t(Base64EncodedLength(n)), '=');
    // Every 3 bytes become 4 characters. For 4 bytes the text has 8: the first chunk goes from
    // byte 0 to position 0, the second from byte 3 to position 4 with only n - i = 1 byte left.
    for (unsigned long long i = 0, o = 0; i < n; i += 3, o += 4) Base64_EncodeChunk(&text[o], &bytes[i], n - i);
    return true;
}

bool MaxHiddenDataControl::DecodeIntoCell(const char* text, std::size_t length, Cell& cell)
{
    if (!text) return false;
    MemBlock block;
    // An empty text is not refused here: it gives an empty block, and Import decides whether that
    // is acceptable.
    if (length > 0) {
        const unsigned long long n = Base64DecodedSize(text, length);
        // Size 0 for a text that is not empty means it cannot be decoded.
        if (n == 0) return false;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(n));
        if (!Base64Decode(text, length, bytes.data(), n)) return false;
        MemBlockWriter writer(block);
        if (!writer.AddRaw(bytes.data(), n)) return false;
    }
    // The data is imported into a new cell of the same class and copied over only on success, so a
    // damaged text leaves the target cell unchanged.
    std::unique_ptr<Cell> fresh(Cell::CreateByKey(cell.ShortKey()));
    if (!fresh) return false;
    MemBlockReader reader(block);
    CellLinkList links;
    if (!fresh->Import(reader, kCellProductVersion, &links)) return false;
    cell.Copy(*fresh);
    return true;
}

void MaxHiddenDataControl::RefreshHiddenData()
{
    // With no tag or no parameter block there is nothing to write to, so only the base refresh
    // runs.
    if (!TagP() || !m_param_block) {
        HCell::Refresh();
        return;
    }
    // The block is written only when the control is dirty, which spares the host needless
    // parameter changes.
    if (!IsDirty()) return;
    HCell::Refresh();
    Cell* value = LiveValue();
    if (!value) return;
    IParamBlock2& b = *m_param_block;
    const ParamID id = ParamID(m_param_id);
    // The position of this control's value within the parameter; a ray takes this entry and the
    // one after it.
    const int k = Place();
    switch (KindOf(m_value_key)) {
        case kBool:
            // This cast and those below are unchecked: they rely on m_value_key being the class
            // key of the tag's live value.
            b.SetValue(id, 0, static_cast<BoolCell*>(value)->Value() ? 1 : 0, k);
            break;
        case kInt:
            b.SetValue(id, 0, static_cast<IntCell*>(value)->Int(), k);
            break;
        case kDbl:
            b.SetValue(id, 0, ToFloat(static_cast<DblCell*>(value)->Value()), k);
            break;
        case kString:
            b.SetValue(id, 0, WideOfUtf8(static_cast<StringCell*>(value)->Value().Text()).Text(), k);
            break;
        case kPath:
            b.SetValue(id, 0, WideOfUtf8(static_cast<PathCell*>(value)->Value().Text()).Text(), k);
            break;
        case kVec3:
            b.SetValue(id, 0, PointOf(static_cast<Vec3DCell*>(value)->Value()), k);
            break;
        case kRay: {
            const BRay<double>& ray = static_cast<RayDCell*>(value)->Value();
            b.SetValue(id, 0, PointOf(ray.origin), k);
            b.SetValue(id, 0, PointOf(ray.direction), k + 1);
            break;
        }
        case kMaterials: {
            const Container<BMaterial>& list = static_cast<MaterialsCell*>(value)->m_cont;
            const int n = list.Count();
            for (int table : {m_names_id, m_rgb_id, m_ref_id})
                if (b.Count(ParamID(table)) != n) b.SetCount(ParamID(table), n);
            for (int i = 0; i < n; ++i) {
                const BMaterial* m = list[i];
                // A missing material is skipped, and its row keeps whatever the tables held
                // before.
                if (!m) continue;
                b.SetValue(ParamID(m_names_id), 0, WideOfUtf8(m->NameP()).Text(), i);
                b.SetValue(ParamID(m_rgb_id), 0, PointOf(m->colour), i);
                const MaxMaterial* host = dynamic_cast<const MaxMaterial*>(m);
                // A material of another class is stored with a null reference; its name and colour
                // are still written. The cast to ReferenceTarget picks the matching SetValue
                // overload.
                b.SetValue(ParamID(m_ref_id), 0, static_cast<ReferenceTarget*>(host ? host->GetMtl() : nullptr), i);
            }
            break;
        }
        case kEnum:
            b.SetValue(id, 0, IntOfEnum(*value), k);
            break;
        case kNothing:
            break;
        case kEncoded: {
            if (m_value_key == kContVec4DKey && m_table_index >= 0) break;  // its table is not filled here
            std::string text;
            // Encoded text is written to entry 0, not to Place(), and the import reads it from
            // there too. If the export fails, the earlier text stays.
            if (EncodeCell(*value, text)) b.SetValue(id, 0, WideOfUtf8(text.c_str()).Text(), 0);
            break;
        }
    }
}

void MaxHiddenDataControl::ImportFromParamBlock(TimeValue t)
{
    Cell* value = LiveValue();
    if (!value || !m_param_block) return;
    const IParamBlock2& b = *m_param_block;
    const ParamID id = ParamID(m_param_id);
    const int k = Place();
    // The text is cleared first, so a failed read empties a string or path cell, whereas the
    // numeric kinds keep their old value.
    const auto text = [&](int tab, std::string& out) {
        const MCHAR* v = nullptr;
        out.clear();
        if (b.GetValue(id, t, v, FOREVER, tab) && v) out = Utf8OfWide(v).Text();
    };
    const auto snap = [](const Point3& p) {
        return Vec3<double>(MaxControl::SnapToZero(p.x), MaxControl::SnapToZero(p.y), MaxControl::SnapToZero(p.z));
    };
    switch (KindOf(m_value_key)) {
        case kPath: {
            std::string s;
            text(k, s);
            static_cast<PathCell*>(value)->ValueM().SetString(s.c_str());
            break;
        }
        case kString: {
            std::string s;
            text(k, s);
            static_cast<StringCell*>(value)->ValueM().SetString(s.c_str());
            break;
        }
        case kBool: {
            int v = 0;
            if (b.GetValue(id, t, v, FOREVER, k)) static_cast<BoolCell*>(value)->ValueM() = v != 0;
            break;
        }
        case kDbl: {
            float v = 0;
            if (b.GetValue(id, t, v, FOREVER, k)) static_cast<DblCell*>(value)->ValueM() = SnapToZero(v);
            break;
        }
        case kInt: {
            int v = 0;
            if (b.GetValue(id, t, v, FOREVER, k)) *static_cast<IntCell*>(value)->IntM() = v;
            break;
        }
        case kVec3: {
            Point3 p;
            if (b.GetValue(id, t, p, FOREVER, k)) static_cast<Vec3DCell*>(value)->ValueM() = snap(p);
            break;
        }
        case kRay: {
            Point3 o, d;
            // Both points must be read before either is assigned, so the ray never mixes a new
            // origin with an old direction.
            if (b.GetValue(id, t, o, FOREVER, k) && b.GetValue(id, t, d, FOREVER, k + 1)) {
                BRay<double>& ray = static_cast<RayDCell*>(value)->ValueM();
                ray.origin = snap(o);
                ray.direction = snap(d);
                // The direction is brought back to unit length, so a stored (0, 0, 5) becomes (0,
                // 0, 1).
                ray.direction.Normalize();
            }
            break;
        }
        case kEnum: {
            int v = 0;
            if (b.GetValue(id, t, v, FOREVER, k)) SetIntOfEnum(*value, v);
            break;
        }
        case kMaterials: {
            Container<BMaterial>& list = static_cast<MaterialsCell*>(value)->m_cont;
            // The reference table alone sets the number of materials; the list is cut or extended
            // to match it before the rows are read.
            const int n = b.Count(ParamID(m_ref_id));
            while (list.Count() > n) list.DeleteLast();
            while (list.Count() < n) list.Move(new MaxMaterial(), 8);
            for (int i = 0; i < n; ++i) {
                MaxMaterial* m = dynamic_cast<MaxMaterial*>(list[i]);
                // An entry that is null or of another class cannot hold a host material, so a new
                // MaxMaterial takes its place in the list.
                if (!m) {
                    m = new MaxMaterial();
                    ReplaceInCont(list.ArrayM(), list.Count(), static_cast<BMaterial*>(m), i);
                }
                ReferenceTarget* ref = nullptr;
                b.GetValue(ParamID(m_ref_id), 0, ref, FOREVER, i);
                // A failed read, an empty row or a reference that is not a material all clear the
                // host material.
                m->SetMtl(dynamic_cast<Mtl*>(ref));
                const MCHAR* name = nullptr;
                const bool named = b.GetValue(ParamID(m_names_id), 0, name, FOREVER, i) && name;
                // Rows missing from the name table give an empty name, and those missing from the
                // colour table give black, so nothing stale from an earlier import remains.
                m->ValueM().SetString(named ? Utf8OfWide(name).Text() : "");
                Point3 rgb(0, 0, 0);
                if (!b.GetValue(ParamID(m_rgb_id), 0, rgb, FOREVER, i)) rgb = Point3(0, 0, 0);
                m->SetColor(rgb.x, rgb.y, rgb.z);
            }
            return;  // read at time 0, not dirtied
        }
        case kNothing:
            return;
        case kEncoded: {
            const MCHAR* v = nullptr;
            if (b.GetValue(id, t, v, FOREVER, 0) && v) {
                const DynamicString<char> s = Utf8OfWide(v);
                // The result is not checked: a text that cannot be decoded leaves the cell's value
                // as it was.
                DecodeIntoCell(s.Text(), std::size_t(s.Length()), *value);
            }
            break;
        }
    }
    // Reached by every kind except materials and kNothing, even when the read failed and the value
    // did not change.
    Dirty();
}
