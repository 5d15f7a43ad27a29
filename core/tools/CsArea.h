// The two option cells every construction tool carries in its tags "Area" and "Clone". CsArea
// offers, while the work UCS lies on a picked polygon, the buttons "pol" and "obj" (act on that
// polygon or on the whole object; "obj" wins when both are on); CsCloned offers, once the result is
// marked a clone, the buttons " - " and " + " on the number of copies. Both put their buttons
// among their tool's tool buttons and show or hide them on refresh. The tool is the owner of the
// tag that holds the cell.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"
#include "core/tools/UcsBut.h"

class CsTool;

class CsArea : public DeclaredHCell<CsArea> {
    KALDO_CELL_KEYS(CsArea, HCell)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kEnabled = kBaseTags, kPol, kObj };

    static HCell* Create() { return new CsArea(); }
    // The position of the tag named exactly name, -1 for any other name.
    static int StatTagFind(const char* name);

    // When dirty: while enabled and on a picked polygon, the buttons of the linked flags made,
    // shown and anchored at the area's far corner, the two flags kept exclusive; otherwise both
    // hidden. Then the cell part.
    void Refresh() override;

    // Links "Pol" to the object's flag (the old link released).
    void SetPol(Tag& pol);
    // The owner tool's work UCS is valid and lies on a picked polygon.
    bool IsPick() const;
    // Enabled, on a picked polygon, and the flag "Pol" links to is not 0.
    bool IsPolVal() const;
    // The tool holding this cell in one of its tags; null when it lives elsewhere.
    CsTool* OwnerTool() const;

    SSlave<UcsBut> m_polBut;
    SSlave<UcsBut> m_objBut;
    // Where both buttons sit: the work UCS point of the area box's maximum corner. Each area keeps
    // its own, so two tools never move each other's buttons.
    Vec3<double> m_areaPnt{0.0, 0.0, 0.0};

private:
    Tag* Linked(int position) const;
};

class CsCloned : public DeclaredHCell<CsCloned> {
    KALDO_CELL_KEYS(CsCloned, HCell)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kEnabled = kBaseTags, kCloned, kCount };

    static HCell* Create() { return new CsCloned(); }
    // "Count" 2, "Cloned" 1, "Enabled" 0; -1 for any other name.
    static int StatTagFind(const char* name);

    // When dirty and enabled: "Count" raised to 1; on a change of "Cloned" the " - " and " + "
    // buttons made once and shown exactly while it is not 0. Then the cell part. Disabled, only
    // "Enabled" is taken in.
    void Refresh() override;
    // Nothing to forget: the copies' count stays the object's.
    void Reset() {}
    CsTool* OwnerTool() const;

    SSlave<UcsBut> m_plusBut;
    SSlave<UcsBut> m_minusBut;
};
