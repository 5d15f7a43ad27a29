// ButGroup and Buttons: the groups' placement on their reference boxes and the mouse dispatch.
#include "core/tools/Buttons.h"

#include "core/gx/viewport/Viewport.h"
#include "core/scene/BEvent.h"
#include "core/scene/Choice.h"
#include "core/tools/BTool.h"

#include <climits>

namespace {
// Places groups of buttons in the viewport's plane coordinates and hands mouse events down to
// them. Drawing, hovering and pressing each work out the group's box anew from its reference box,
// and the same step writes the grid origin into the shown buttons. An event goes through the
// groups in order and through a group's buttons in order, and the first button that takes it ends
// the search. The flags for hovered and pressed are then set on the group and the set on the way
// back; UnHover and Up clear them on every level.
bool Contains(const BBox2D<double, false>& b, const Vec2<double>& p)
{
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}

// The box a group of this kind hangs from; false when it cannot be made.
bool ReferenceBox(BBox2D<double, false>& out, e_ButGrpType kind, const Viewport& v, const SSlave<BTool>& owner)
{
    switch (kind) {
        case BUTGRP_VIEWPORT:
            // The visible area counts as a valid box here, whatever its own set flag says.
            out = v.m_viewBox;
            out.set = true;
            return true;
        case BUTGRP_TOOL: {
            const BTool* tool = owner.Obj();
            // The owner is a weak link, so a tool that is gone gives false, and the group is then
            // neither drawn nor hit.
            return tool && tool->CalcVptBoxDefer(out, v);
        }
        case BUTGRP_PARENT: {
            const BTool* tool = owner.Obj();
            const Choice* parent = tool ? tool->ParentChoiceC() : nullptr;
            return parent && parent->CalcVptBox(out, v);
        }
    }
    // Reached only by a kind outside the three enumerators.
    return false;
}
}  // namespace

// ---- ButGroup ----

ButGroup::ButGroup(e_ButGrpType kind, e_Cage9 anchor, e_Cage9 pivot, const Vec2<int>& offset)
    : m_self(this, kOwnMaster), m_kind(kind), m_anchor(anchor), m_pivot(pivot), m_offset(offset)
{
}

ButGroup::~ButGroup() = default;

But* ButGroup::AddBut(But* b)
{
    if (!b || !Move(b, 4)) return nullptr;
    return b;
}

bool ButGroup::CalcVptBox(BBox2D<double, false>& out, const Viewport& v, const SSlave<BTool>& owner)
{
    if (Count() == 0) return false;
    BBox2D<double, false> ref;
    if (!ReferenceBox(ref, m_kind, v, owner)) return false;
    // The limits start inverted so that the first shown button replaces all four. Cells
    // (0,0)-(1,1) and (1,0)-(3,1) give lo (0,0) and hi (3,1).
    Vec2<int> lo(INT_MAX, INT_MAX), hi(INT_MIN, INT_MIN);
    bool any = false;
    for (int i = 0; i < Count(); ++i) {
        const But* b = (*this)[i];
        if (!b || !b->m_shown) continue;
        any = true;
        lo.x = std::min(lo.x, b->m_cells.min.x);
        lo.y = std::min(lo.y, b->m_cells.min.y);
        hi.x = std::max(hi.x, b->m_cells.max.x);
        hi.y = std::max(hi.y, b->m_cells.max.y);
    }
    // Only hidden buttons: the group has no extent and sits on its pivot point.
    if (!any) lo = hi = Vec2<int>(0, 0);
    // This needs a second pass because lo is final only after all buttons were looked at. Hidden
    // buttons keep their earlier origin.
    for (int i = 0; i < Count(); ++i)
        if (But* b = (*this)[i]; b && b->m_shown) b->m_grpOrigin = lo;
    const double s = v.m_pixelSize;
    const double L = But::OptSizePix() * s;
    // An extent of 3 by 1 cells with a button size of 20 pixels and a pixel size of 0.01 gives L =
    // 0.2 and a box of 0.6 by 0.2. Widening before the subtraction keeps it out of integer range.
    const Vec2<double> size((double(hi.x) - lo.x) * L, (double(hi.y) - lo.y) * L);
    // The offset is in pixels, so it is scaled like the button size and looks the same at every
    // zoom.
    const Vec2<double> p = ref.CalcCagePnt(m_anchor) + Vec2<double>(m_offset.x * s, m_offset.y * s);
    out.min = out.max = p;
    out.set = true;
    out.ExpandPivot(size, m_pivot);
    return true;
}

void ButGroup::Draw(Viewport& v, const SSlave<BTool>& owner)
{
    BBox2D<double, false> box;
    if (!CalcVptBox(box, v, owner)) return;
    for (int i = 0; i < Count(); ++i)
        if (But* b = (*this)[i]) b->Draw(v, box);
}

int ButGroup::MouseHover(BEvent& event, const SSlave<BTool>& owner)
{
    const Viewport* v = event.viewport.Obj();
    BBox2D<double, false> box;
    // The viewport test must come before CalcVptBox, which takes it by reference. A cursor outside
    // the group's box asks no button at all.
    if (Count() == 0 || !v || !CalcVptBox(box, *v, owner) || !Contains(box, event.vptPnt)) return 0;
    for (int i = 0; i < Count(); ++i) {
        But* b = (*this)[i];
        if (b && b->MouseHover(event, box)) {
            m_hovered = true;
            return BUT_ANSWER_HOVER;
        }
    }
    return 0;
}

int ButGroup::MouseDown(BEvent& event, const SSlave<BTool>& owner)
{
    const Viewport* v = event.viewport.Obj();
    BBox2D<double, false> box;
    // The test uses the point of the press, not the cursor's present position.
    if (Count() == 0 || !v || !CalcVptBox(box, *v, owner) || !Contains(box, event.vptDownPnt)) return 0;
    for (int i = 0; i < Count(); ++i) {
        But* b = (*this)[i];
        if (b && b->MouseDown(event, box)) {
            m_pressed = true;
            return BUT_ANSWER_DOWN;
        }
    }
    return 0;
}

// ---- Buttons ----

Buttons::Buttons(const SSlave<BTool>& owner) : m_self(this, kOwnMaster), m_owner(owner)
{
    // This group is appended first, so its buttons are asked before those of groups added later.
    if (ButGroup* g = AddGrpM(BUTGRP_VIEWPORT, CAGE9_RB, CAGE9_RB, But::OptCornOffset())) m_cornGroup = g;
}

Buttons::~Buttons() = default;

ButGroup* Buttons::AddGrpM(e_ButGrpType kind, e_Cage9 anchor, e_Cage9 pivot, const Vec2<int>& offset)
{
    ButGroup* g = NewNoted<ButGroup>(kind, anchor, pivot, offset);
    if (!g || !m_groups.Move(g, 2)) return nullptr;
    return g;
}

void Buttons::Draw(Viewport& v)
{
    if (!But::OptEnabled()) return;
    for (int i = 0; i < m_groups.Count(); ++i)
        if (ButGroup* g = m_groups[i]) g->Draw(v, m_owner);
}

int Buttons::MouseHover(BEvent& event)
{
    if (!But::OptEnabled()) return 0;
    // Clearing before the search leaves no old hover behind when the cursor moves to another
    // button or off them all.
    UnHover();
    for (int i = 0; i < m_groups.Count(); ++i) {
        ButGroup* g = m_groups[i];
        if (g && g->MouseHover(event, m_owner) != 0) {
            m_hovered = true;
            return BUT_ANSWER_HOVER;
        }
    }
    return 0;
}

int Buttons::MouseDown(BEvent& event)
{
    if (!But::OptEnabled()) return 0;
    for (int i = 0; i < m_groups.Count(); ++i) {
        ButGroup* g = m_groups[i];
        if (g && g->MouseDown(event, m_owner) != 0) {
            m_pressed = true;
            return BUT_ANSWER_DOWN;
        }
    }
    return 0;
}

int Buttons::MouseUp(BEvent&)
{
    // A release is taken only after a press that a button took, wherever the cursor is by now;
    // otherwise the answer is 0.
    if (!But::OptEnabled() || !m_pressed) return 0;
    Up();
    return BUT_ANSWER_UP;
}

// Moves are claimed while pressed, but no button is called for them.
int Buttons::MouseMove(BEvent&) { return But::OptEnabled() && m_pressed ? BUT_ANSWER_MOVE : 0; }

void Buttons::UnHover()
{
    m_hovered = false;
    for (int i = 0; i < m_groups.Count(); ++i) {
        ButGroup* g = m_groups[i];
        if (!g) continue;
        g->m_hovered = false;
        for (int k = 0; k < g->Count(); ++k)
            if (But* b = (*g)[k]) b->m_hovered = false;
    }
}

void Buttons::Up()
{
    m_pressed = false;
    for (int i = 0; i < m_groups.Count(); ++i) {
        ButGroup* g = m_groups[i];
        if (!g) continue;
        g->m_pressed = false;
        // The flags are written directly; But::MouseUp is not called on this path.
        for (int k = 0; k < g->Count(); ++k)
            if (But* b = (*g)[k]) b->m_pressed = false;
    }
}
