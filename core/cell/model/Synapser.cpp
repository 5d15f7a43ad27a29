// Synapser: link lists (add, find, drop dead links, copy, hand actions on) and the Index record.
#include "core/cell/model/Synapser.h"

#include <cassert>

Synapser::Synapser() : m_self(this, kOwnMaster), m_clean_at(SSlaveBase::OrphanCount()) {}

// Pending links read null from here on.
Synapser::~Synapser() { m_self.DetachObj(); }

int Synapser::LiveCount() const
{
    int live = 0;
    for (int i = 0; i < m_links.Count(); ++i)
        if (Target(i)) ++live;
    return live;
}

Cell* Synapser::Target(int i) const
{
    const SSlave<Cell>* link = m_links[i];
    return link ? link->Obj() : nullptr;
}

void Synapser::Add(Cell& target)
{
    SSlave<Cell>* link = new SSlave<Cell>();
    *link = static_cast<const Cell*>(&target);
    m_links.Move(link, 1);
}

void Synapser::AddHandle(const SSlave<Cell>& handle)
{
    if (!handle.Obj()) m_clean_at = kNotClean;
    SSlave<Cell>* link = new SSlave<Cell>(handle);
    m_links.Move(link, 1);
}

bool Synapser::Find(const SSlaveBase& handle) const
{
    for (int i = 0; i < m_links.Count(); ++i)
        if (m_links[i] && m_links[i]->SharesBlock(handle)) return true;
    return false;
}

void Synapser::DeleteFast(const SSlaveBase& handle)
{
    for (int i = 0; i < m_links.Count(); ++i)
        if (m_links[i] && m_links[i]->SharesBlock(handle)) {
            m_links.DeleteFast(i);
            return;
        }
}

void Synapser::DeleteFastAt(int i)
{
    if (i >= 0 && i < m_links.Count()) m_links.DeleteFast(i);
}

bool Synapser::ShrinkEmpty()
{
#if defined(KALDO_ASSERTS)
    assert(IsValid());
#endif
    // A long list bound by many controls is walked only when some link may have died.
    if (KnownClean()) return false;
    const int before = m_links.Count();
    int kept = 0;
    for (int i = 0; i < before; ++i) {
        SSlave<Cell>* link = m_links.m_array[i];
        if (link && link->Obj()) {
            m_links.m_array[kept++] = link;
        } else {
            delete link;
        }
    }
    m_links.m_count = kept;
    m_clean_at = SSlaveBase::OrphanCount();
    return kept != before;
}

bool Synapser::IsValid() const
{
    if (!KnownClean()) return true;
    for (int i = 0; i < m_links.Count(); ++i)
        if (!Target(i)) return false;
    return true;
}

void Synapser::CopyLinks(const Synapser& other)
{
    if (&other == this) return;
    m_clean_at = kNotClean;
    m_links.Reset();
    m_links.ReAllocMem(other.Count());
    for (int i = 0; i < other.Count(); ++i) {
        const SSlave<Cell>* src = other.m_links[i];
        m_links.Move(src ? new SSlave<Cell>(*src) : nullptr, 1);
    }
}

SSlave<Cell> Synapser::ProcessAction(const Cell& action)
{
    SSlave<Cell> result;
    for (int i = 0; i < m_links.Count();) {
        Cell* target = Target(i);
        if (!target) {
            m_links.DeleteFast(i);  // the link moved here is visited next
            continue;
        }
        SSlave<Cell> answer = target->Processing(action);
        if (answer.Obj()) result = answer;
        ++i;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------

Index::Index(int value) : m_self(this, kOwnMaster), m_value(value) {}

// A copy is a record of its own: it gets a fresh self handle, the source's slaves stay with it.
Index::Index(const Index& other) : m_self(this, kOwnMaster), m_value(other.m_value) {}

Index& Index::operator=(const Index& other)
{
    m_value = other.m_value;
    return *this;
}

Index::~Index() = default;
