// The graphics preview row of the Cinema 4D build: a parameter whose custom GUI shows the row's
// toolkit window (attribute manager), or a user area of the row's dialog. It carries no value.
//
// A description's settings name the row by a token (key kControlKey), not by its address: the
// GUI looks the token up among the live rows, so a container kept by the host after the row is
// gone gives a GUI without a row.
#pragma once

#include "core/library/panel/PanGxControl.h"
#include "hosts/c4d/C4dGxUserArea.h"

class C4dGxControl : public PanGxControl {
    KALDO_CELL_KEYS(C4dGxControl, PanGxControl)
public:
    // The settings key of the row's token.
    static constexpr Int32 kControlKey = 101;
    // The parameter-map item type of the row.
    static constexpr int kItemType = 35;

    C4dGxControl();
    C4dGxControl(int id, const TagPath& path, const char* label, const ConditionWrapper& cond);
    C4dGxControl(int id, const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                 const ConditionWrapper& ca, const ConditionWrapper& cb);
    C4dGxControl(int id, const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c, const char* label,
                 const ConditionWrapper& ca, const ConditionWrapper& cb, const ConditionWrapper& cc);
    // The user area (with its window) goes first.
    ~C4dGxControl() override;

    // The row's own state; a one-view row also needs its view's condition (the row passes its
    // condition to the view), so the enabling query answers for it as for the rows beside it.
    bool IsEnabled() override;
    // The stable id (one id, type 35); no value tag is bound.
    void IniExTag(HCell& owner, BTag& tag) override;
    // The parameter (id, 1035305, 0) with the data type's defaults and the row's token, in the
    // group (parent id); nothing when another id is asked for.
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    // An empty text where the label goes, then the row's user area (made on the first layout and
    // kept) as a 120 x 120 gadget; the view built in its window.
    void CreateDialogControl() override;

    // The row's token (never 0) and the live row of a token (null for a row that is gone or a
    // value that never was a token).
    Int32 Token() const { return m_token; }
    static C4dGxControl* FromToken(Int32 token);

    C4dGxUserArea* UserArea() const { return m_area.Obj(); }

    static Cell* Create() { return new C4dGxControl(); }

private:
    void Enlist();

    Int32 m_token = 0;
    SObject<C4dGxUserArea> m_area;
};
