// The construction tools' area and clone options: their tags, the buttons they offer and the
// refresh that shows, hides and keeps them consistent.
#include "core/tools/CsArea.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsTool.h"

#include <cstring>

// Keeps two option cells in step with the buttons they place on their tool, which they find
// through the tag that holds them. CsArea works on flags outside the cell, reached through its
// external tags, while CsCloned works on its own count and mark. Both refreshes do nothing on a
// cell that is not dirty and take in "Enabled" before they test it. A button is made when its link
// is empty and afterwards only shown or hidden.
const s_TagDecl CsArea::kTags[] = {
    ValueTag<IntCell, 0>("Enabled"),
    ExternalTag("Pol"),
    ExternalTag("Obj"),
};

// The order must match the enum in the header, since FindDeclared turns an index of this table
// into a tag position.
const s_TagDecl CsCloned::kTags[] = {
    ValueTag<IntCell, 0>("Enabled"),
    ValueTag<IntCell, 0>("Cloned"),
    ValueTag<IntCell, 1>("Count"),
};

namespace {

template <class C>
int FindDeclared(const char* name)
{
    if (!name) return -1;
    for (int i = C::kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(C::kTags[i].name, name) == 0) return C::kBaseTags + i;
    return -1;
}

CsTool* ToolOf(const Cell* parent)
{
    const Tag* tag = dynamic_cast<const Tag*>(parent);
    return tag ? dynamic_cast<CsTool*>(&tag->Owner()) : nullptr;
}

int IntOf(const Tag* t) { return t ? t->Int() : 0; }

// The linked flag := 0, dirtied first.
void ClearDirt(Tag* t)
{
    if (!t) return;
    if (int* v = t->IntDirt()) *v = 0;
}

void Show(const SSlave<UcsBut>& b, bool shown)
{
    if (UcsBut* but = b.Obj()) but->m_shown = shown;
}

}  // namespace

// ---- CsArea ----

int CsArea::StatTagFind(const char* name) { return FindDeclared<CsArea>(name); }

CsTool* CsArea::OwnerTool() const { return ToolOf(Parent()); }

Tag* CsArea::Linked(int position) const
{
    const ExTag* ex = dynamic_cast<const ExTag*>(TagAt(position));
    // Null stands both for a tag that is not external and for one that is not linked.
    return ex ? ex->Target() : nullptr;
}

void CsArea::SetPol(Tag& pol)
{
    ExTag* ex = dynamic_cast<ExTag*>(TagAt(kPol));
    if (!ex) return;
    if (ex->Target()) ex->ReleaseTag();
    ex->SetTag(pol);
}

bool CsArea::IsPick() const
{
    const CsTool* tool = OwnerTool();
    const Ucs* u = tool ? tool->WorkUcsC() : nullptr;
    return u && u->m_defined && u->IsPickPol();
}

bool CsArea::IsPolVal() const { return IntOf(TagValueAt(kEnabled)) != 0 && IsPick() && IntOf(Linked(kPol)) != 0; }

void CsArea::Refresh()
{
    if (!IsDirty()) return;
    if (Tag* enabled = TagValueAt(kEnabled)) enabled->Refresh();
    CsTool* tool = OwnerTool();
    if (tool && IntOf(TagValueAt(kEnabled)) != 0 && IsPick()) {
        // IsPick has just found the tool and its work UCS, so neither pointer needs another test
        // here.
        const Ucs& u = *tool->WorkUcsC();
        BBox2D<double, false> box = u.CalcAreaBoxCS();
        BBox2D<double, false> hnds;
        if (tool->CalcHndArea(hnds)) {
            // The box grows to hold both the polygon's area and the handles: maxima (4,3) and
            // (6,2) put the buttons at (6,3).
            if (box.set) {
                box.AddPnt(hnds.min);
                box.AddPnt(hnds.max);
            } else {
                box = hnds;
            }
        }
        // A polygon whose points cannot be read leaves the buttons where they were.
        if (box.set) u.CSysC().CalcPntCsToWorld(m_areaPnt, box.max.x, box.max.y, 0.0);
        struct Offer {
            // A reference, so that a button made in the loop is stored in the cell's member and
            // found again on the next refresh.
            SSlave<UcsBut>& but;
            Tag* flag;
            int column;
            const char* text;
        };
        const Offer offers[] = {{m_polBut, Linked(kPol), 1, "pol"}, {m_objBut, Linked(kObj), 3, "obj"}};
        for (const Offer& c : offers) {
            if (!c.flag) continue;
            if (!c.but) c.but = tool->AddBToolButton(1, c.column, BUTSIZE_55, BUTTYPE_TOGGLE, 0, c.text, *c.flag);
            if (UcsBut* b = c.but.Obj()) {
                b->m_shown = true;
                // The button holds the address of this cell's point, not a copy, so later changes
                // of m_areaPnt reach it without another call.
                b->m_anchor = &m_areaPnt;
            }
        }
        if (m_polBut && m_objBut) {
            // Testing "obj" first is what makes it win: with both on, the flag of "pol" is cleared
            // before "pol" is asked. Swapping the two lines would let "pol" win.
            if (m_objBut.Obj()->IsOn()) ClearDirt(Linked(kPol));
            if (m_polBut.Obj()->IsOn()) ClearDirt(Linked(kObj));
        }
    } else {
        Show(m_polBut, false);
        Show(m_objBut, false);
    }
    HCell::Refresh();
}

// ---- CsCloned ----

int CsCloned::StatTagFind(const char* name) { return FindDeclared<CsCloned>(name); }

CsTool* CsCloned::OwnerTool() const { return ToolOf(Parent()); }

void CsCloned::Refresh()
{
    if (!IsDirty()) return;
    Tag* enabled = TagValueAt(kEnabled);
    if (enabled) enabled->Refresh();
    // Disabled, the cell settles and its other tags keep their marks for the time it is enabled: a
    // cell left dirty would stop passing later changes on to its tool.
    if (IntOf(enabled) == 0) {
        m_dirty = false;
        return;
    }
    Tag* count = TagValueAt(kCount);
    if (count && count->IsDirty()) {
        count->Refresh();
        // A count of 0 or -3 becomes 1, while 5 stays.
        if (int* v = count->IntM(); v && *v < 1) *v = 1;
    }
    Tag* cloned = TagValueAt(kCloned);
    CsTool* tool = OwnerTool();
    if (cloned && cloned->IsDirty()) {
        cloned->Refresh();
        if (tool && count) {
            // Both buttons are made even while "Cloned" is 0; the Show calls below then hide them.
            if (!m_minusBut) m_minusBut = tool->AddBToolButton(1, 0, BUTSIZE_25, BUTTYPE_DECR, 1, " - ", *count);
            if (!m_plusBut) m_plusBut = tool->AddBToolButton(1, 1, BUTSIZE_25, BUTTYPE_INCR, 0, " + ", *count);
        }
        Show(m_minusBut, cloned->Int() != 0);
        Show(m_plusBut, cloned->Int() != 0);
    }
    HCell::Refresh();
}
