// Tags: the named slots of a hierarchical cell.
//
//   BTag       name, owner, self handle and the links of the cells that depend on the tag
//   Tag        owns one value cell; dirty bit, options bit, and the focused source of an option tag
//   ExTag      stands for a Tag of another cell (no value of its own)
//   LegacyTag  a Tag of an older data version, alive only while old data is imported
//
// Dirtiness passes from a tag to its owner and over its links; an option tag passes nothing on to
// its links and, on refresh, copies the value of the tag that has the focus.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/cell/model/Synapser.h"
#include "core/cell/model/TagPath.h"

class HCell;

class BTag : public Cell {
    KALDO_CELL_KEYS(BTag, Cell)
private:
    SMaster<BTag> m_self;  // first: destroyed last, so links read null only after the tag is gone

public:
    BTag(Cell& owner, const DynamicString<char>& name);
    BTag(const BTag&) = delete;
    BTag& operator=(const BTag&) = delete;
    ~BTag() override;

    bool IsThisSM() const override { return true; }
    SMaster<BTag>* ThisSM() override { return &m_self; }
    SSlave<BTag>* ThisSL() override { return &m_self; }
    const SMaster<BTag>* ThisSMC() const override { return &m_self; }
    const SSlave<BTag>* ThisSLC() const override { return &m_self; }

    bool CalculateCellLocation(CellLocation& out) const override;

    virtual unsigned long long CalcTagCRC() const;
    virtual bool IsTag() const { return false; }
    virtual bool IsExTag() const { return false; }

    static Cell* Create() { return nullptr; }

    Cell& Owner() const { return *m_owner; }
    const DynamicString<char>& Name() const { return m_name; }
    void SetName(const DynamicString<char>& name) { m_name = name; }
    // The links, null until the first one is added.
    Synapser* Links() const { return m_links.Obj(); }
    // The links, created when absent.
    Synapser& LinksM();
    int LinkCount() const { return m_links.Obj() ? m_links.Obj()->Count() : 0; }

protected:
    // Visits every link: dead links are removed (the last taking their place and being visited
    // in turn); live cells that are clean get Dirty().
    void DirtyLinks();
    unsigned long long NameCRC() const;

    Cell* m_owner;
    DynamicString<char> m_name;
    SObject<Synapser> m_links;
};

class Tag : public BTag {
    KALDO_CELL_KEYS(Tag, BTag)
public:
    enum : uint32_t { kDirtyBit = 1u, kOptionsBit = 2u };

    // The tag takes ownership of the value cell. A hierarchical value is connected to the tag by
    // the code that creates the tag (HCell::ConnectTagParent).
    Tag(Cell& owner, Cell* value, const DynamicString<char>& name);
    ~Tag() override;

    void Copy(const Cell& source) override;
    void CopyValue(const Cell& source) override;
    void Dirty() override;
    void DirtyRecur() override;
    void Refresh() override;
    bool IsDirty() const override { return (m_flags & kDirtyBit) != 0; }
    bool operator==(const Cell& other) const override;
    unsigned long long CalcTagCRC() const override;
    bool IsTag() const override { return true; }

    static Cell* Create() { return nullptr; }

    // The cell stream of one tag (after its name and value class): the data size, the version
    // text, the value, the links flag and the links.
    bool ExportTagData(MemBlockWriter& writer, bool withLinks) const;
    bool ImportTagData(MemBlockReader& reader, CellLinkList* links);
    // The record's name, value class and data size.
    static bool ImportTagHeader(MemBlockReader& reader, DynamicString<char>& name, unsigned long long& valueKey,
                                unsigned long long& dataSize);

    Cell* Value() const { return m_value.Obj(); }
    uint32_t Flags() const { return m_flags; }
    bool IsOpt() const { return (m_flags & kOptionsBit) != 0; }
    Cell* Source() const;

    // Value access for panels and enumeration controls.
    bool IsEnumI() const;
    int Int() const;
    int* IntM();
    int* IntMP();
    int* IntDirt();

    // Options tree.
    void ConnectOptRecur(Tag& option);
    void SetOptFlagRecur();
    void FocusOptRecur();
    // Releases what FocusOptRecur set: every linked option tag whose source is this tag, or a tag
    // below it, gets no source.
    void UnfocusOptRecur();

protected:
    uint32_t m_flags = kDirtyBit;
    SObject<Cell> m_value;
    SSlave<Cell> m_source;
};

class ExTag : public BTag {
    KALDO_CELL_KEYS(ExTag, BTag)
public:
    ExTag(Cell& owner, const DynamicString<char>& name);
    ~ExTag() override;

    void Copy(const Cell& source) override;
    void Dirty() override;
    bool operator==(const Cell&) const override { return false; }
    bool IsExTag() const override { return true; }

    static Cell* Create() { return nullptr; }

    void SetTag(Tag& tag);
    void ReleaseTag();
    Tag* Target() const { return m_target.Obj(); }
    // Points the target at a tag without touching that tag's links (reconnecting after a load).
    void PointAt(Tag& tag) { m_target = &tag; }

protected:
    SSlave<Tag> m_target;
};

class LegacyTag : public Tag {
    KALDO_CELL_KEYS(LegacyTag, Tag)
public:
    LegacyTag(Cell& owner, double version, Cell* value, const DynamicString<char>& name, double pathVersion,
              const TagPath& path);
    ~LegacyTag() override;

    double Version() const { return m_version; }
    double PathVersion() const { return m_path_version; }
    const TagPath& Path() const { return m_path; }

protected:
    double m_version;
    double m_path_version;
    TagPath m_path;
};
