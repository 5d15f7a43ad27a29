// The vector rows: PanVecControlT, PanIntVec2Control, PanDblVec3Control and PanDblVec4Control.
#include "core/gx/panel/PanDblVec3Control.h"

#include "core/cell/values/ContCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanIntControl.h"

namespace {
// A new carrier of the key's class when the registry makes a V (or a class derived from it);
// null for any other key. Owned by the caller.
template <class V>
V* NewCarrier(unsigned long long key)
{
    // The key is tested before anything is created, so a key of a foreign class costs no
    // allocation.
    if (!Cell::IsInherited(key, V::kShortKey)) return nullptr;
    Cell* cell = Cell::CreateByKey(key);
    V* carrier = dynamic_cast<V*>(cell);
    // The created cell may still fail the cast; it belongs to nobody yet and has to be deleted
    // here. A null cell passes through harmlessly.
    if (!carrier) delete cell;
    return carrier;
}

// The carrier reads the owner's value.
template <class V, class R>
bool ReadThroughCarrier(unsigned long long key, HCell* owner, R read)
{
    if (!owner) return false;
    SObject<V> carrier(NewCarrier<V>(key));
    if (!carrier.Obj()) return false;
    // The receiver of Processing is the side that takes the value: here the carrier takes it from
    // the owner, and in WriteThroughCarrier the call is turned round.
    carrier->Processing(*owner);
    read(*carrier.Obj());
    return true;
}

// The owner takes the carrier's value.
template <class V, class W>
void WriteThroughCarrier(unsigned long long key, HCell* owner, W fill)
{
    if (!owner) return;
    SObject<V> carrier(NewCarrier<V>(key));
    if (!carrier.Obj()) return;
    fill(*carrier.Obj());
    owner->Processing(*carrier.Obj());
}

// Reduces either kind of tag to the plain tag that holds the data: an ExTag is followed to its
// target, a plain tag is returned itself, anything else gives null.
Tag* TagOf(BTag& tag)
{
    if (tag.IsExTag()) return static_cast<ExTag&>(tag).Target();
    return tag.IsTag() ? static_cast<Tag*>(&tag) : nullptr;
}

// Element i of a list, or null.
template <class L>
auto* ElementAt(L& list, int i)
{
    // Index() reports -1 when there is no index row, so a negative i is an ordinary input here and
    // simply finds no element.
    return i >= 0 && i < list.m_cont.Count() ? list.m_cont[i] : nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// What the vector rows share

template <class T>
void PanVecControlT<T>::IniExTag(HCell& owner, BTag& tag)
{
    // The old tag must be left before m_tag is overwritten, or it would go on listing this row in
    // its links. As this comes before the null test, a tag that resolves to nothing leaves the row
    // unbound.
    ReleaseTags();
    Tag* data = TagOf(tag);
    if (!data) return;
    m_owner = &owner;
    m_tag = data;
    Synapser& links = data->LinksM();
    links.ShrinkEmpty();
    links.Add(*this);
}

template <class T>
void PanVecControlT<T>::ReleaseTags()
{
    if (Tag* tag = m_tag.Obj()) {
        Synapser* links = tag->Links();
        // The links entry is found through the row's own handle; a row without one was never
        // entered and has nothing to remove.
        const SSlaveBase* own = this->ThisSLC();
        if (links && own) links->DeleteFast(*own);  // nothing when absent
    }
    m_tag = static_cast<const Tag*>(nullptr);
    m_owner = static_cast<const HCell*>(nullptr);
}

template <class T>
void PanVecControlT<T>::CopyTagsLinks(ObjPanelControl& other)
{
    if (const PanVecControlT* o = dynamic_cast<const PanVecControlT*>(&other); o && o != this) {
        // The row is not entered in the tag's links, which ReleaseTags tolerates. It does not
        // leave an earlier tag either, so a bound row should be released first, as
        // ObjPanelSwitch::Refresh does.
        m_owner = o->m_owner;
        m_tag = o->m_tag;
    }
    this->Dirty();
    PanHostControl::CopyTagsLinks(other);
}

template <class T>
void PanVecControlT<T>::Copy(const Cell& source)
{
    // Only settings are copied; tag and owner stay behind, so a copied row has to be bound through
    // IniTags or CopyTagsLinks.
    if (const PanVecControlT* o = dynamic_cast<const PanVecControlT*>(&source); o && o != this) {
        m_min = o->m_min;
        m_max = o->m_max;
        m_step = o->m_step;
        m_carrier = o->m_carrier;
    }
    PanHostControl::Copy(source);
}

template <class T>
bool PanVecControlT<T>::Export(MemBlockWriter& writer, bool) const
{
    // Import reads the fields back in exactly this order and with these types, so both must change
    // together.
    return writer.Add(m_min) && writer.Add(m_max) && writer.Add(m_step) && writer.Add(uint64_t(m_carrier));
}

template <class T>
bool PanVecControlT<T>::Import(MemBlockReader& reader, double, CellLinkList*)
{
    // Read into locals first: a stream that ends early returns false with limits, step and carrier
    // unchanged.
    T min{}, max{}, step{};
    uint64_t carrier = 0;
    if (!reader.ReadNext(min) || !reader.ReadNext(max) || !reader.ReadNext(step) || !reader.ReadNext(carrier))
        return false;
    m_min = min;
    m_max = max;
    m_step = step;
    m_carrier = carrier;
    return true;
}

template <class T>
int PanVecControlT<T>::Index() const
{
    const HCell* parent = dynamic_cast<const HCell*>(this->Parent());
    const int at = parent ? parent->FindChild(this) : -1;
    // Covers two cases at once: -1 for a row without a parent, 0 for a first child with nothing
    // before it. A row at position 4 looks at child 3.
    if (at <= 0) return -1;
    HCell* before = parent->ChildAt(at - 1);
    if (!before || !Cell::IsInherited(before->ShortKey(), PanIntControl::kShortKey)) return -1;
    PanIntControl* index = dynamic_cast<PanIntControl*>(before);
    // The number is passed on unchecked and may lie past the end of the list; ElementAt and
    // IsValid do the range test.
    return index ? index->ValueFromData() : -1;
}

template <class T>
void PanVecControlT<T>::FollowIndexRow()
{
    const HCell* parent = dynamic_cast<const HCell*>(this->Parent());
    const int at = parent ? parent->FindChild(this) : -1;
    if (at <= 0) return;
    HCell* before = parent->ChildAt(at - 1);
    if (!before || !Cell::IsInherited(before->ShortKey(), PanIntControl::kShortKey)) return;
    if (PanIntControl* index = dynamic_cast<PanIntControl*>(before)) {
        SSlave<Cell> self;
        self = static_cast<const Cell*>(this);
        index->ConnectValue(self);
    }
}

// The member definitions live in this source file, so each element type needs its instantiation
// here; a row built on another T would otherwise fail to link.
template class PanVecControlT<int32_t>;
template class PanVecControlT<double>;

// ---------------------------------------------------------------------------------------------
// PanIntVec2Control

PanIntVec2Control::~PanIntVec2Control() { PanIntVec2Control::ReleaseTags(); }

Vec2<int> PanIntVec2Control::ValueFromData() const
{
    Vec2<int> out(0, 0);
    // A carrier takes precedence over the tag's cell. When it cannot be created or there is no
    // owner, the result stays (0, 0).
    if (HasCarrier()) {
        ReadThroughCarrier<Vec2ICell>(m_carrier, m_owner.Obj(), [&](const Vec2ICell& c) { out = c.Value(); });
        return out;
    }
    if (const Vec2ICell* cell = dynamic_cast<const Vec2ICell*>(DataCellP())) out = cell->Value();
    return out;
}

void PanIntVec2Control::ValueToDataDirt(const Vec2<int>& v)
{
    // Comes before the branches, so the row is marked dirty even when no carrier or cell accepts
    // the value.
    Dirty();
    if (HasCarrier()) {
        WriteThroughCarrier<Vec2ICell>(m_carrier, m_owner.Obj(), [&](Vec2ICell& c) { c.Ini(v); });
        return;
    }
    if (Vec2ICell* cell = dynamic_cast<Vec2ICell*>(DataCellP())) {
        // m_tag cannot be null here, because the cell was reached through it.
        m_tag.Obj()->Dirty();
        cell->ValueM() = v;
    }
}

// The owner alone is enough, since a carrier exchanges the value with the owner and needs no tag.
bool PanIntVec2Control::IsValid() const { return DataCellP() != nullptr || m_owner.Obj() != nullptr; }

bool PanIntVec2Control::IsEnabled() { return PanVecControlT::IsEnabled() && IsValid(); }

// ---------------------------------------------------------------------------------------------
// PanDblVec3Control

PanDblVec3Control::~PanDblVec3Control() { PanDblVec3Control::ReleaseTags(); }

void PanDblVec3Control::IniTags(HCell& root)
{
    if (HasCarrier()) {
        // The type is written ::Index because inside this class the plain name means the member
        // function Index().
        SSlave<HCell> cell;
        ::Index index;
        // A negative index means that the path ended at a cell and named no tag. There is nothing
        // to enter in any links then, so only the owner is set, after the previous binding is
        // released.
        if (ObjPanel::EvalPath(cell, index, m_path, root) && index.m_value < 0) {
            ReleaseTags();
            m_owner = &root;
            return;
        }
    }
    PanVecControlT::IniTags(root);
}

void PanDblVec3Control::IniExTag(HCell& owner, BTag& tag)
{
    PanVecControlT::IniExTag(owner, tag);
    // Null when the tag led to no data tag; the base method has already released the old binding.
    if (!m_tag.Obj()) return;
    if (HasCarrier()) {
        // Replaces the owner set by the base method. If the tag's cell is not hierarchical the
        // cast gives null, and the carrier then reads zeros and writes nothing.
        m_owner = dynamic_cast<HCell*>(DataCellP());
        return;
    }
    if (IsIndexed()) FollowIndexRow();
}

bool PanDblVec3Control::IsIndexed() const
{
    if (HasCarrier()) return false;
    const Cell* cell = DataCellP();
    return dynamic_cast<const ContVec3DCell*>(cell) || dynamic_cast<const ContVec4DCell*>(cell);
}

Vec3<double> PanDblVec3Control::ValueFromData() const
{
    Vec3<double> out(0, 0, 0);
    if (HasCarrier()) {
        ReadThroughCarrier<Vec3DIoCell>(m_carrier, m_owner.Obj(), [&](const Vec3DIoCell& c) { out = c.Vec(); });
        return out;
    }
    const Cell* cell = DataCellP();
    if (const ContVec3DCell* list3 = dynamic_cast<const ContVec3DCell*>(cell)) {
        if (const Vec3DCell* e = ElementAt(*list3, Index())) out = e->Value();
    } else if (const ContVec4DCell* list4 = dynamic_cast<const ContVec4DCell*>(cell)) {
        // Only x, y and z are shown: an element (1, 2, 3, 9) reads as (1, 2, 3).
        if (const Vec4DCell* e = ElementAt(*list4, Index()))
            out = Vec3<double>(e->Value().x, e->Value().y, e->Value().z);
    } else if (const Vec3DCell* vec = dynamic_cast<const Vec3DCell*>(cell)) {
        out = vec->Value();
    } else if (const RayDCell* ray = dynamic_cast<const RayDCell*>(cell)) {
        out = ray->Value().origin;
    }
    return out;
}

void PanDblVec3Control::ValueToDataDirt(const Vec3<double>& v)
{
    Dirty();
    if (HasCarrier()) {
        WriteThroughCarrier<Vec3DIoCell>(m_carrier, m_owner.Obj(), [&](Vec3DIoCell& c) { c.Ini(v); });
        return;
    }
    Cell* cell = DataCellP();
    Tag* tag = m_tag.Obj();
    if (ContVec3DCell* list3 = dynamic_cast<ContVec3DCell*>(cell)) {
        // The index is evaluated anew at each access, so moving the index row redirects the next
        // write to another element. Without a valid element the list and its tag stay untouched.
        if (Vec3DCell* e = ElementAt(*list3, Index())) {
            e->ValueM() = v;
            tag->Dirty();
        }
    } else if (ContVec4DCell* list4 = dynamic_cast<ContVec4DCell*>(cell)) {
        if (Vec4DCell* e = ElementAt(*list4, Index())) {
            // Assigned one by one to keep w: writing (4, 5, 6) over (1, 2, 3, 9) gives (4, 5, 6,
            // 9).
            e->ValueM().x = v.x;
            e->ValueM().y = v.y;
            e->ValueM().z = v.z;
            tag->Dirty();
        }
    } else if (Vec3DCell* vec = dynamic_cast<Vec3DCell*>(cell)) {
        tag->Dirty();
        vec->ValueM() = v;
    } else if (RayDCell* ray = dynamic_cast<RayDCell*>(cell)) {
        tag->Dirty();
        // Only the origin changes; the rest of the ray is kept.
        ray->ValueM().origin = v;
    }
}

bool PanDblVec3Control::IsValid() const
{
    // Having a tag is not enough for a list: the index must also hit an element, so an empty list
    // is never valid. With 3 elements, 0 to 2 pass, and -1 and 3 fail.
    if (IsIndexed()) {
        const Cell* cell = DataCellP();
        const ContVec3DCell* list3 = dynamic_cast<const ContVec3DCell*>(cell);
        // The static_cast holds because IsIndexed has just established that the cell is one of the
        // two list classes.
        const int count = list3 ? list3->m_cont.Count() : static_cast<const ContVec4DCell*>(cell)->m_cont.Count();
        const int i = Index();
        return i >= 0 && i < count;
    }
    return DataCellP() != nullptr || m_owner.Obj() != nullptr;
}

bool PanDblVec3Control::IsEnabled() { return PanVecControlT::IsEnabled() && IsValid(); }

// ---------------------------------------------------------------------------------------------
// PanDblVec4Control

PanDblVec4Control::~PanDblVec4Control() { PanDblVec4Control::ReleaseTags(); }

void PanDblVec4Control::IniExTag(HCell& owner, BTag& tag)
{
    PanVecControlT::IniExTag(owner, tag);
    // An unresolved tag needs no test of its own: DataCellP is then null and the cast fails.
    if (!HasCarrier() && dynamic_cast<const ContVec4DCell*>(DataCellP())) FollowIndexRow();
}

Vec4<double> PanDblVec4Control::ValueFromData() const
{
    Vec4<double> out(0, 0, 0, 0);
    if (HasCarrier()) {
        ReadThroughCarrier<Vec4DCell>(m_carrier, m_owner.Obj(), [&](const Vec4DCell& c) { out = c.Value(); });
        return out;
    }
    const Cell* cell = DataCellP();
    if (const ContVec4DCell* list = dynamic_cast<const ContVec4DCell*>(cell)) {
        if (const Vec4DCell* e = ElementAt(*list, Index())) out = e->Value();
    } else if (const Vec4DCell* vec = dynamic_cast<const Vec4DCell*>(cell)) {
        out = vec->Value();
    }
    return out;
}

void PanDblVec4Control::ValueToDataDirt(const Vec4<double>& v)
{
    Dirty();
    if (HasCarrier()) {
        WriteThroughCarrier<Vec4DCell>(m_carrier, m_owner.Obj(), [&](Vec4DCell& c) { c.Ini(v); });
        return;
    }
    Cell* cell = DataCellP();
    if (ContVec4DCell* list = dynamic_cast<ContVec4DCell*>(cell)) {
        if (Vec4DCell* e = ElementAt(*list, Index())) {
            e->ValueM() = v;
            m_tag.Obj()->Dirty();
        }
    } else if (Vec4DCell* vec = dynamic_cast<Vec4DCell*>(cell)) {
        m_tag.Obj()->Dirty();
        vec->ValueM() = v;
    }
}

bool PanDblVec4Control::IsValid() const
{
    // Same range rule as in the three-component row, but only for a list of 4-vectors; with a
    // carrier the index row plays no part.
    if (!HasCarrier())
        if (const ContVec4DCell* list = dynamic_cast<const ContVec4DCell*>(DataCellP())) {
            const int i = Index();
            return i >= 0 && i < list->m_cont.Count();
        }
    return DataCellP() != nullptr || m_owner.Obj() != nullptr;
}
