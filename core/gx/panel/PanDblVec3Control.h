// The vector rows of a panel: two whole numbers, three or four reals. Each holds its data tag and
// data owner itself and reaches the vector in one of three ways:
//   - in the tag's cell: a vector cell (or a ray, whose point is edited);
//   - as one element of a list of vectors, chosen by the whole-number row just before it in the
//     same parent (the index row);
//   - through a carrier: a class named by key whose cell the data owner understands; a carrier
//     is used only when the cell that the registry makes is of the vector class the row expects
//     (Vec2ICell, Vec3DIoCell, Vec4DCell) or derives from it; any other key reads zeros and
//     writes nothing.
// The key of Cell itself means no carrier. The limits are for the host; the core clamps nothing.
#pragma once

#include "core/foundation/VEC.h"
#include "core/gx/panel/PanHostControl.h"

// What the three vector rows share: limits, step, carrier key, data owner and data tag.
template <class T>
class PanVecControlT : public PanHostControl {
public:
    PanVecControlT(T min, T max, T step) : m_min(min), m_max(max), m_step(step) {}
    PanVecControlT(int id, const TagPath& path, unsigned long long carrier, const char* label,
                   const ConditionWrapper& condition, T min, T max, T step)
        : PanHostControl(id, path, label, condition), m_carrier(carrier), m_min(min), m_max(max), m_step(step)
    {
    }

    // Holds owner and tag and lists the row in the tag's links.
    void IniExTag(HCell& owner, BTag& tag) override;
    // Leaves the tag's links; drops tag and owner.
    void ReleaseTags() override;
    // Takes other's owner and tag (no links entry), dirties, then the condition.
    void CopyTagsLinks(ObjPanelControl& other) override;
    void Copy(const Cell& source) override;
    // minimum, maximum, step (T), carrier key (u64).
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;

    bool HasCarrier() const { return m_carrier != Cell::kShortKey; }
    unsigned long long CarrierKey() const { return m_carrier; }
    T Minimum() const { return m_min; }
    T Maximum() const { return m_max; }
    T Step() const { return m_step; }
    HCell* DataOwnerP() const { return m_owner.Obj(); }
    Tag* DataTagP() const { return m_tag.Obj(); }
    Cell* DataCellP() const
    {
        const Tag* tag = m_tag.Obj();
        return tag ? tag->Value() : nullptr;
    }

    // The index row's value: -1 when this row is outside a parent, first, or not preceded by a
    // whole-number row.
    int Index() const;

protected:
    // Enters this row in the links of the index row before it (so that the index refreshes it).
    void FollowIndexRow();

    // The carrier and the tag first: a refresh reads them with the host layer's fields.
    unsigned long long m_carrier = Cell::kShortKey;
    SSlave<Tag> m_tag;
    T m_min;
    T m_max;
    T m_step;
    SSlave<HCell> m_owner;
};

class PanIntVec2Control : public PanVecControlT<int32_t> {
    KALDO_CELL_KEYS(PanIntVec2Control, ObjPanelControl)
public:
    PanIntVec2Control() : PanVecControlT(-2147483647 - 1, 2147483647, 0) {}
    PanIntVec2Control(int id, const TagPath& path, unsigned long long carrier, const char* label,
                      const ConditionWrapper& condition)
        : PanVecControlT(id, path, carrier, label, condition, -2147483647 - 1, 2147483647, 0)
    {
    }
    ~PanIntVec2Control() override;

    Vec2<int> ValueFromData() const;
    void ValueToDataDirt(const Vec2<int>& v);
    bool IsValid() const;
    bool IsEnabled() override;

    static Cell* Create() { return nullptr; }
};

class PanDblVec3Control : public PanVecControlT<double> {
    KALDO_CELL_KEYS(PanDblVec3Control, ObjPanelControl)
public:
    PanDblVec3Control() : PanVecControlT(-1.7976931348623157e308, 1.7976931348623157e308, 1.0) {}
    PanDblVec3Control(int id, const TagPath& path, unsigned long long carrier, const char* label,
                      const ConditionWrapper& condition)
        : PanVecControlT(id, path, carrier, label, condition, -1.7976931348623157e308, 1.7976931348623157e308, 1.0)
    {
    }
    ~PanDblVec3Control() override;

    // With a carrier, a path that reaches a cell and no tag makes the root the data owner;
    // otherwise the host layer's binding.
    void IniTags(HCell& root) override;
    // With a carrier, the owner is the tag's own cell; a list of vectors follows its index row.
    void IniExTag(HCell& owner, BTag& tag) override;

    Vec3<double> ValueFromData() const;
    void ValueToDataDirt(const Vec3<double>& v);
    // The tag's cell is a list of 3- or 4-vectors and there is no carrier.
    bool IsIndexed() const;
    bool IsValid() const;
    bool IsEnabled() override;

    static Cell* Create() { return nullptr; }
};

class PanDblVec4Control : public PanVecControlT<double> {
    KALDO_CELL_KEYS(PanDblVec4Control, ObjPanelControl)
public:
    PanDblVec4Control() : PanVecControlT(-1.7976931348623157e308, 1.7976931348623157e308, 1.0) {}
    PanDblVec4Control(int id, const TagPath& path, unsigned long long carrier, const char* label,
                      const ConditionWrapper& condition)
        : PanVecControlT(id, path, carrier, label, condition, -1.7976931348623157e308, 1.7976931348623157e308, 1.0)
    {
    }
    ~PanDblVec4Control() override;

    // A list of 4-vectors follows its index row.
    void IniExTag(HCell& owner, BTag& tag) override;

    Vec4<double> ValueFromData() const;
    void ValueToDataDirt(const Vec4<double>& v);
    bool IsValid() const;

    static Cell* Create() { return nullptr; }
};
