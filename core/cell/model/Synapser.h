// Links between cells: a Synapser is the ordered list of handles on the cells that depend on a
// tag or a widget. A link never keeps its target alive; it reads null once the target is gone,
// and dead links are dropped lazily. A Synapser is its own master, so links still waiting to be
// resolved after a load hold their list by a handle that reads null once the list is gone.
//
// Index: a shared integer record that is its own master, passed by handle between tag paths and
// their users.
#pragma once

#include "core/cell/model/Cell.h"

class GateKey;

class Synapser : public SHandleObj {
    SMaster<Synapser> m_self;

public:
    Synapser();
    Synapser(const Synapser&) = delete;
    Synapser& operator=(const Synapser&) = delete;
    ~Synapser() override;

    bool IsThisSM() const override { return true; }
    const SMaster<Synapser>* ThisSMC() const override { return &m_self; }
    const SSlave<Synapser>* ThisSLC() const override { return &m_self; }
    SMaster<Synapser>* ThisSM() override { return &m_self; }
    SSlave<Synapser>* ThisSL() override { return &m_self; }

    int Count() const { return m_links.Count(); }
    // The links whose cells still exist.
    int LiveCount() const;
    // The cell of link i, or null when that target is gone.
    Cell* Target(int i) const;
    SSlave<Cell>* Link(int i) const { return m_links.m_array[i]; }

    // Appends a link to a self-mastered cell.
    void Add(Cell& target);
    // Appends a link sharing handle's block (an unbound handle gives an empty link).
    void AddHandle(const SSlave<Cell>& handle);
    // True when some link shares the handle's block (whether or not its object still lives);
    // an unbound handle matches an unbound link.
    bool Find(const SSlaveBase& handle) const;
    // Removes the first link sharing the handle's block, the last link taking its place.
    void DeleteFast(const SSlaveBase& handle);
    // Removes link i, the last link taking its place.
    void DeleteFastAt(int i);
    // Drops the links whose cells are gone, keeping the order of the others; true when any was.
    bool ShrinkEmpty();
    // Replaces the links by new handles on the same targets as other's, in order.
    void CopyLinks(const Synapser& other);
    // Hands the action to every live linked cell (dead links are removed on the way); the answer
    // of the last live cell that gave one, or an empty handle.
    SSlave<Cell> ProcessAction(const Cell& action);

    // The stream form: a 32-bit count, then one location per link. Links whose target is gone
    // are left out; a live target without a location fails the export. Targets in the tree
    // named by home (the tree that holds the links) are written under home's CloneAsHome, so
    // they are found in whatever file the tree is read from.
    bool ExportSynapser(MemBlockWriter& writer) const { return ExportSynapser(writer, nullptr); }
    virtual bool ExportSynapser(MemBlockWriter& writer, const GateKey* home) const;
    // Reads the locations; with a pending list each becomes a pending link, appended to this
    // list when the pending list is resolved (an empty link when its cell is not found); without
    // one the records are read and dropped.
    virtual bool ImportSynapser(MemBlockReader& reader, CellLinkList* links);

    // The list itself; a caller that edits it may add links that read null.
    Container<SSlave<Cell>>& Links()
    {
        m_clean_at = kNotClean;
        return m_links;
    }
    const Container<SSlave<Cell>>& Links() const { return m_links; }

    // True when no link reads null (sanitizer builds check that a list known clean is).
    bool IsValid() const;

private:
    // Whether every link read a live cell when the handles' orphan count stood at m_clean_at: no
    // link has lost its cell since while the count stands there. kNotClean, which the count never
    // reaches, marks a list that may hold dead links.
    bool KnownClean() const { return m_clean_at == SSlaveBase::OrphanCount(); }

    static constexpr uint64_t kNotClean = ~uint64_t(0);

    Container<SSlave<Cell>> m_links;
    uint64_t m_clean_at = 0;
};

class Index : public SHandleObj {
    SMaster<Index> m_self;  // first: it outlives the value

public:
    explicit Index(int value = -1);
    Index(const Index& other);
    Index& operator=(const Index& other);
    bool IsThisSM() const override { return true; }
    const SMaster<Index>* ThisSMC() const override { return &m_self; }
    const SSlave<Index>* ThisSLC() const override { return &m_self; }
    SMaster<Index>* ThisSM() override { return &m_self; }
    SSlave<Index>* ThisSL() override { return &m_self; }
    ~Index() override;

    int m_value;
};
