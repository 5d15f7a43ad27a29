// The root of every interactive tool: the scene's view of a tool (SceneTool) as a registered cell
// class. It keeps the tool's handles (slaves; their owners delete them), its button strip, its
// toggle buttons on the work plane and an optional gizmo cage (line segments that preview a mesh),
// answers the mouse through the strip and draws itself. The scene reaches a tool only as
// SceneTool and by class keys.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/model/Synapser.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Container.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/SceneTool.h"
#include "core/tools/Buttons.h"
#include "core/tools/UcsBut.h"

class Choice;
class Polys;

// The tool's buttons on the work plane; the index is the position of the pressed one, -1 none.
class BButGroup : public Index {
public:
    BButGroup() : Index(-1) {}
    BButGroup(const BButGroup&) = delete;
    BButGroup& operator=(const BButGroup&) = delete;
    ~BButGroup() override;

    // The first button that takes the click becomes the pressed one; none: index -1, false.
    bool MouseDownButton(BEvent& event);
    void Draw(Viewport& v);

    Container<UcsBut> m_buts;
};

class BTool : public SceneTool {
    KALDO_CELL_KEYS(BTool, HCell)
public:
    enum : int { kFix = 0 };
    // The tags a class deriving through DeclaredHCell finds before its own.
    static constexpr int kTagCount = 1;
    // The smallest threshold CalcThresh answers, also without handles.
    static constexpr double kMinThresh = 1e-10;

    // The strip with a slave of the tool, no tool buttons, an empty cage; then the tag "Fix".
    BTool();
    ~BTool() override;

    // ---- cell ----
    // With no tag yet: "Fix" (an IntCell, 0).
    void AllocTags() override;
    void DefaultTags() override;
    // "Fix" := 0, dirtied.
    void FixDefault();
    // When dirty: clean, then every tag and every child refreshed.
    void Refresh() override;

    // ---- tool ----
    // Empties the cage and drops the entries of handles that are gone (the others keep order).
    void Reset() override;
    // The tool's box in the viewport's plane coordinates; none here (edit tools have one).
    virtual bool CalcVptBoxDefer(BBox2D<double, false>&, const Viewport&) const { return false; }
    // Nothing unless phased; then the cage (brush 0), the tool buttons, the strip, the handles
    // and last the active handle's pivot point (size 3, brush 5). Cinema 4D keeps no cage and
    // draws the point at its pixel.
    void Draw(Viewport& v) override;
    int MouseHover(BEvent& event) override { return m_buttons.MouseHover(event); }
    int MouseDown(BEvent& event, Scene&) override { return m_buttons.MouseDown(event); }
    int MouseUp(BEvent& event, Scene&) override { return m_buttons.MouseUp(event); }
    int MouseMove(BEvent& event, Scene&) override { return m_buttons.MouseMove(event); }
    // The choice that holds the tool: the owner of the tag the tool lives in; null when the tool
    // lives in no tag of a choice.
    virtual const Choice* ParentChoiceC() const;
    virtual Choice* ParentChoiceM();

    // A shown UcsBut on this tool, appended to the tool buttons; an empty slave when it could not
    // be stored.
    SSlave<UcsBut> AddBToolButton(int row, int column, e_ButSize size, e_ButType type, int value, const char* text,
                                  Tag& tag);
    // One segment per polygon edge (i to i + 1 mod n), shared edges twice, after those present.
    // Cinema 4D keeps no cage.
    void AddGizmoCage(const Polys& mesh);
    // The cage emptied (its storage kept).
    void ClearGizmoCage();
    // The box of the live handles' positions; an unset box without handles.
    BBox<double, false> CalcBox() const;
    // The box's diagonal / 10000, at least 1e-10; 1e-10 without handles.
    double CalcThresh() const;
    // LightWave's handle count: the handles while none of the tool buttons is pressed and a
    // handle is active, otherwise 1.
    int HndCount() const;
    // LightWave's handle query: with an active handle, pos := the event ray's origin and the
    // handle's priority + 1 (INT_MAX for a priority of INT_MAX); otherwise 0 and pos untouched.
    int Handle(BEvent& event, Vec3<double>& pos, int) const;
    // The cage's two arrays have equal counts.
    bool IsCageValid() const { return m_cageStarts.m_count == m_cageEnds.m_count; }

    Buttons m_buttons;
    BButGroup m_toolButtons;
    VectorArray<Vec3<double>, double> m_cageStarts;
    VectorArray<Vec3<double>, double> m_cageEnds;

private:
    SSlave<BTool> SelfSlave() const;
};
