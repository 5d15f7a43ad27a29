// The button groups of a tool: a group lays out its buttons on a grid and hangs by one of its nine
// points from a point of a reference box (the viewport's visible area, the tool's box or its
// parent object's box); the set of groups takes the mouse before the tool does. All of it is
// inert while the "Global" option "ButtonsEnabled" is 0.
#pragma once

#include "core/foundation/Bbox.h"
#include "core/foundation/Container.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"
#include "core/tools/But.h"

class BEvent;
class BTool;
class Viewport;

// What a group hangs from: 0 the viewport's visible area, 1 the tool's own viewport box, 2 the
// viewport box of the tool's parent object.
enum e_ButGrpType : int32_t { BUTGRP_VIEWPORT = 0, BUTGRP_TOOL = 1, BUTGRP_PARENT = 2 };

class ButGroup : public Container<But>, public SHandleObj {
public:
    ButGroup(e_ButGrpType kind, e_Cage9 anchor, e_Cage9 pivot, const Vec2<int>& offset);
    ButGroup(const ButGroup&) = delete;
    ButGroup& operator=(const ButGroup&) = delete;
    ~ButGroup() override;

    bool IsThisSM() const override { return true; }
    const SMaster<ButGroup>* ThisSMC() const override { return &m_self; }
    const SMaster<ButGroup>* ThisSLC() const override { return &m_self; }
    SMaster<ButGroup>* ThisSM() override { return &m_self; }
    SMaster<ButGroup>* ThisSL() override { return &m_self; }

    // The group's box: the extent of its shown buttons' cells, placed with its pivot on the
    // reference box's anchor point plus the offset. Writes every shown button's group origin.
    // False for a group without buttons, an unknown kind, a missing owner or reference box.
    bool CalcVptBox(BBox2D<double, false>& out, const Viewport& v, const SSlave<BTool>& owner);
    void Draw(Viewport& v, const SSlave<BTool>& owner);
    // 5 when a button took the hover, else 0.
    int MouseHover(BEvent& event, const SSlave<BTool>& owner);
    // 2 when a button took the press, else 0.
    int MouseDown(BEvent& event, const SSlave<BTool>& owner);

    // Appends a button and owns it; null when it could not be stored.
    But* AddBut(But* b);

    SMaster<ButGroup> m_self;
    e_ButGrpType m_kind;
    e_Cage9 m_anchor;
    e_Cage9 m_pivot;
    Vec2<int> m_offset;
    bool m_shown = true;
    bool m_hovered = false;
    bool m_pressed = false;
};

// Answers of the mouse entries when a button took the event.
enum : int { BUT_ANSWER_DOWN = 2, BUT_ANSWER_UP = 3, BUT_ANSWER_MOVE = 4, BUT_ANSWER_HOVER = 5 };

class Buttons : public SHandleObj {
public:
    // Makes the corner group: kind 0, hung by its (max x, min y) point from the same point of the
    // visible area, offset by "ButtonCornOffset".
    explicit Buttons(const SSlave<BTool>& owner);
    Buttons(const Buttons&) = delete;
    Buttons& operator=(const Buttons&) = delete;
    ~Buttons() override;

    bool IsThisSM() const override { return true; }
    const SMaster<Buttons>* ThisSMC() const override { return &m_self; }
    const SMaster<Buttons>* ThisSLC() const override { return &m_self; }
    SMaster<Buttons>* ThisSM() override { return &m_self; }
    SMaster<Buttons>* ThisSL() override { return &m_self; }

    // Appends an empty group and answers it; null when it could not be stored.
    ButGroup* AddGrpM(e_ButGrpType kind, e_Cage9 anchor, e_Cage9 pivot, const Vec2<int>& offset);

    void Draw(Viewport& v);
    // 0 when no button took the event; else 5 hover, 2 press, 3 release, 4 a move while pressed.
    int MouseHover(BEvent& event);
    int MouseDown(BEvent& event);
    int MouseUp(BEvent& event);
    int MouseMove(BEvent& event);
    // Clears the hovered flags of the set, its groups and their buttons.
    void UnHover();
    // Clears the pressed flags on the same three levels.
    void Up();

    SMaster<Buttons> m_self;
    SSlave<BTool> m_owner;
    Container<ButGroup> m_groups;
    SSlave<ButGroup> m_cornGroup;
    bool m_hovered = false;
    bool m_pressed = false;
};
