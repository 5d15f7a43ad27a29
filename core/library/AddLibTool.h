// The add-to-library tool: marks on a scene object the reference data a 3D library shape of the
// library's current type needs (the wall or base level, intervals, pivots and directions, width,
// depth start, opening range, extent rectangle, wall opening) into its Shape3dSettings. It makes
// no geometry. Its viewport buttons, made by ChangeMode for the library type, switch the markings;
// a marking takes one or two clicked points and acts on the mouse release.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/library/OldLibFile.h"
#include "core/tools/CsTool.h"

#include <new>

class BEvent;
class BShapeLibrary;
class GObj;
class Scene;
class Viewport;

class AddLibTool : public DeclaredHCell<AddLibTool, CsTool> {
    KALDO_CELL_KEYS(AddLibTool, CsTool)
    KALDO_DECLARE_TAGS(17)
public:
    enum : int {
        kBaseBool = kBaseTags,
        kIntBool,
        kIntAxis,
        kIntClr,
        kPivot,
        kPivot2,
        kPivotClr,
        kDirUp,
        kDirStraight,
        kDirDown,
        kStartEndBool,
        kBottomBool,
        kPatternBool,
        kCentAxisBool,
        kToolRectBool,
        kHoleBool,
        kHoleRectLine
    };
    // The button slots.
    enum : int {
        kButBase,
        kButInt,
        kButX,
        kButY,
        kButZ,
        kButIntClr,
        kButPivot,
        kButPivot2,
        kButPivotClr,
        kButUp,
        kButStraight,
        kButDown,
        kButStartEnd,
        kButGround,
        kButPattern,
        kButUnused,
        kButToolRect,
        kButHole,
        kButRect,
        kButPolyLine,
        kButCount
    };
    // The marking toggles in their exclusive order.
    static constexpr int kToggles[13] = {kIntBool,      kBaseBool,     kPivot,        kPivot2,     kDirUp,
                                         kDirStraight,  kDirDown,      kStartEndBool, kBottomBool, kPatternBool,
                                         kCentAxisBool, kToolRectBool, kHoleBool};

    // The tool base, no buttons, no handles, fresh settings, variant 0.
    AddLibTool();
    ~AddLibTool() override;
    static Cell* Create() { return NewNoted<AddLibTool>(); }

    // No buttons; the settings' given flags cleared, intervals, pivots and opening outline emptied
    // (the extent points kept); variant 0; both handles deleted; then the base's reset.
    void Reset() override;
    // Reset, the library's record index (max(index, 0) modulo the records) selected and rescanned,
    // the buttons of its type (3 to 9; none for others), Refresh. Without a library or records:
    // only Reset.
    void ChangeMode(int index);
    void ResetHndProcess();
    bool IsHndProcess() const;
    // While placed: the exclusive toggles (the last dirty one that is on stays), the clear
    // buttons and which buttons show; then the base's refresh.
    void Refresh() override;

    // The base's first click, "Phase" 1.
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    // With a marking on: the first (Phase 1) or second (Phase 2) handle at the snapped point; at
    // Phase 3 the second point follows the last handle.
    void NextMouseClick(BEvent& event, Scene& scene) override;
    // The base's answer when not 0; the dragged point follows; 9 with an active handle, else 0.
    int MouseMove(BEvent& event, Scene& scene) override;
    // The markings in order (outline, extent, interval, base, pivots and directions, width, depth
    // start, opening range, one-click base); answers 9.
    int MouseUp(BEvent& event, Scene& scene) override;
    // The base only once placed.
    void Draw(Viewport& v) override;
    // The feedback of the marking in progress.
    void DrawHelpers(Viewport& v);
    bool IsPivot() const override { return m_firstHnd.Obj() != nullptr; }
    Hnd* PivotHnd() const override { return m_firstHnd.Obj(); }
    // Once placed: the handle area becomes the work-plane extent of obj's mesh points and instance
    // boxes.
    void RefreshToolBoxFromScene(GObj* obj);

    int TagInt(int position) const;
    void SetTagInt(int position, int value);
    // The type of the library's current record; -1 without one.
    int LibType() const;

    SSlave<UcsBut> m_buts[kButCount];
    SObject<Hnd> m_firstHnd;
    SObject<Hnd> m_secondHnd;
    Vec3<double> m_firstPnt{0.0, 0.0, 0.0};
    Vec3<double> m_secondPnt{0.0, 0.0, 0.0};
    Shape3dSettings m_settings;
    int m_variant = 0;
    // Not owned; set by the creator.
    BShapeLibrary* m_lib = nullptr;

private:
    // The marking handles deleted, their entries dropped, Phase 1.
    void ConsumePoints();
    // A new handle at p, current, into slot and the handle list.
    Hnd* NewMarkHnd(SObject<Hnd>& slot, const Vec3<double>& p);
    void Show(int slot, bool shown);
};
