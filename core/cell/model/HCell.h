// Hierarchical cells: an ordered list of tags (named slots with value cells) and an ordered list of
// owned child cells, with a link to whatever holds the cell (its parent cell, or the tag whose
// value it is). Dirtiness climbs these links to the root; Refresh walks back down.
//
// A hierarchical cell is its own master: links to it are slaves of its self handle and read null
// from the moment its destruction begins.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/cell/model/Tag.h"

class VirtualGate;
class GateKey;
struct Chunk;

class HCell : public Cell {
    KALDO_CELL_KEYS(HCell, Cell)
private:
    SMaster<HCell> m_self;

public:
    HCell();
    HCell(const HCell&) = delete;
    HCell& operator=(const HCell&) = delete;
    ~HCell() override;

    void Copy(const Cell& source) override;
    void CopyValue(const Cell& source) override;
    void Dirty() override;
    void DirtyRecur() override;
    void Refresh() override;
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsDirty() const override { return m_dirty; }
    bool IsThisSM() const override { return true; }
    bool IsProcess(unsigned long long actionKey) const override;
    bool operator==(const Cell& other) const override;
    bool CalculateCellLocation(CellLocation& out) const override;
    SSlave<Cell> GetCellFromHierarchy(const CellLocation& location) override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    SMaster<HCell>* ThisSM() override { return &m_self; }
    SSlave<HCell>* ThisSL() override { return &m_self; }
    const SMaster<HCell>* ThisSMC() const override { return &m_self; }
    const SSlave<HCell>* ThisSLC() const override { return &m_self; }

    virtual void AllocTags();
    virtual void DefaultTags();
    virtual void AllocLegacyTag(int index, SObject<LegacyTag>& holder);
    virtual void ConnectChild(HCell* child, int step);
    virtual void ConnectChild(HCell* child, int position, int step);
    virtual bool IsConnectable(unsigned long long childKey) const;
    virtual VirtualGate* GateP() const;
    virtual const GateKey* GateKeyC() const;
    virtual int LegacyTagFindByVerName(double version, const char* name, double best) const;
    virtual int LegacyTagFindByVerNameKey(double version, const char* name, unsigned long long valueKey,
                                          double best) const;

    static HCell* Create();

    // --- tree building ---------------------------------------------------------------------
    // Connects child as the last child, unless it is already connected either way or its class
    // is not connectable or the child list cannot grow; a refused child stays with the caller.
    void ConnectAdd(HCell* child);
    // ConnectAdd of a child just made, which no list holds yet: no membership test (a long
    // list's address index is neither built nor grown).
    void ConnectAddNew(HCell* child);
    bool IsUnconnected(const HCell* other) const;
    // ConnectAdd, then a handle on the child when it is now a child (empty when refused).
    SSlave<HCell> CreateChildAdd(HCell* child);
    // Removes and destroys a child of this cell.
    void DisconnectChild(const HCell* child);
    // Has the parent cell destroy this cell; nothing of the cell may be touched afterwards.
    void DisconnectFromParent();
    void ConnectTagParent(Tag& tag);
    // A copy of the whole tree (classes, tags and children), owned by the caller; links between
    // cells of the tree point at the copies, external tags are left unbound. Null when the root
    // cannot be cloned; a child whose class cannot be cloned is left out with its subtree.
    static HCell* CloneHierarchy(const HCell& source);

    // Appends the chunks of this cell and its subtree in pre-order (chunk files); flag is the
    // export flag of every Export. Stops with false at the first export that fails.
    bool ExportChunks(Container<Chunk>& list, bool flag) const;

    // --- tags ------------------------------------------------------------------------------
    // Appends a tag that the cell then owns (the tag-building code of the classes).
    void AddTag(BTag* tag);
    // Appends a Tag owning value (a hierarchical value connected to it). Null, tag and value deleted,
    Tag* AddValueTag(const char* name, Cell* value);  // when the list cannot grow; AddExTag too. A
    ExTag* AddExTag(const char* name);                // caller building by position then adds no more.

    int FindTag(const char* name) const;
    int CalcTagsCount() const;
    int TagCount() const { return m_tags.Count(); }
    BTag* TagAt(int i) const { return i >= 0 && i < m_tags.Count() ? m_tags.m_array[i] : nullptr; }
    // The tag at i when it is a Tag (or LegacyTag), else null (also out of range).
    Tag* TagValueAt(int i) const;
    // The dependents step of the tag at i: dead links are dropped, clean linked cells made dirty;
    // gives the tag's value cell (null without such a tag).
    Cell* DirtTagLinks(int i);

    // --- tag paths -------------------------------------------------------------------------
    // Resolves path from this root: the cell owning the final tag and the tag's position (-1
    // when the path ends at a cell). Version -1 is the current version; outputs are unchanged
    // on failure.
    bool EvalTagPath(SSlave<HCell>& cell, Index& index, const TagPath& path, double version);

    // --- queries ---------------------------------------------------------------------------
    unsigned long long CalcHCellPathCRC() const;
    int ChildCount() const { return m_children.Count(); }
    HCell* ChildAt(int i) const { return i >= 0 && i < m_children.Count() ? m_children.m_array[i] : nullptr; }
    int FindChild(const HCell* child) const;
    // Whether child is in the child list: a scan of a short list, the membership index of a long one.
    bool HasChild(const HCell* child) const;
    // The validator of the membership index: it holds exactly the children, when it is in use.
    bool CheckChildIndex() const;
    Cell* Parent() const { return m_parent.Obj(); }

    // --- options tree ----------------------------------------------------------------------
    void ConnectTagsOpt(HCell& options);
    void FocusOptTags();
    // UnfocusOptRecur on every real tag: the option tags FocusOptTags pointed here are released.
    void UnfocusOptTags();
    void ReconnectExTags();

protected:
    SSlave<Cell> m_parent;
    Container<HCell> m_children;
    Container<BTag> m_tags;
    bool m_dirty = true;
    // Deletes every child. Code that empties or refills m_children itself goes through here (or
    // DisconnectChild): the membership index must not outlive the list it was built from.
    void ResetChildren();

private:
    struct ChildIndex;
    // The addresses of a long child list, kept by ConnectChild; rebuilt whenever its count and the
    // list's differ (a removal or a change it did not see), dropped by DisconnectChild.
    mutable ChildIndex* m_childIndex = nullptr;
    // ConnectAdd's end: the class test, the slot and the link.
    void AppendChild(HCell* child);
    bool ChildIndexReady() const;
};

// Action cells whose payload is their children: a receiver's Processing decides what adding and
// replacing mean.
class HCell_AddChild_Act : public HCell {
    KALDO_CELL_KEYS(HCell_AddChild_Act, HCell)
public:
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long actionKey) const override;
    static HCell* Create() { return new HCell_AddChild_Act(); }
};

class HCell_Replace_Act : public HCell {
    KALDO_CELL_KEYS(HCell_Replace_Act, HCell)
public:
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long actionKey) const override;
    static HCell* Create() { return new HCell_Replace_Act(); }
};
