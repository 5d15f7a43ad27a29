// The options tree: one per process, reached through g_opt. Its 77 items hold the settings of
// every tool, object and utility: value cells, and one option cell per tool or object family.
// Items are addressed by position (index or StatTagFind), so their order is part of the class.
// Items whose classes belong to higher layers are made through the class table by key; where a
// class is not registered the item holds no cell.
//
// The holders g_opt and options (the legacy record) are empty until the start-up allocates their
// objects, or their first use through ObjDefer; the shut-down frees both with FreeOptions.
#pragma once

#include "core/cell/gates/GCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/foundation/SObject.h"
#include "core/options/GlobalOpt.h"
#include "core/options/OptionCells.h"
#include "core/options/SnapOpt.h"

// Registered with the gate cell's factory: a tree is never made from its key, only imported into.
class Opt : public OptionCell<Opt, GCell> {
    KALDO_CELL_KEYS(Opt, GCell)
    KALDO_DECLARE_TAGS(77)
public:
    enum : int {
        kGlobal = kBaseTags,
        kSnapData,
        kBoolAutoParent,
        kPickAutoParent,
        kWinDoorAutoParent,
        kAutoLock,
        kFix,
        kRectSize,
        kArcSize,
        kCircSize,
        kPolygonsNurbs,
        kFreezeErr,
        kSketchColor,
        kDoctor,
        kPrim,
        kBoolOpt,
        kPrimUV,
        kLine,
        kRect,
        kArc,
        kCirc,
        kPol,
        kBox,
        kArcsec,
        kCyl,
        kSph,
        kPipe,
        kPipePnt,
        kCut,
        kUtilUV,
        kRectUV,
        kQuadUV,
        kRandUV,
        kUtilMode,
        kScaleType,
        kMirrorClone,
        kModifySegFull,
        kArrayCloneCountX,
        kArrayCloneCountY,
        kArrayCloneCountZ,
        kArrayCloneShowDist,
        kCloneBoolean,
        kCloneSrc,
        kCloneLibOpt,
        kCloneRail,
        kCloneRand,
        kCloneColl,
        kVectorCloneCount,
        kPointClone,
        kLineClone,
        kArrayClone,
        kRadialClone,
        kSurfaceClone,
        kRound,
        kProfile,
        kExtrude,
        kInfo,
        kWall,
        kWallUV,
        kFloor,
        kFloorUV,
        kRoof,
        kRoofUV,
        kRoofLineSide,
        kRoofLineWidth,
        kRoofCircMode,
        kRoofCircTipEdge,
        kRoofCircSides,
        kShinglesLibOpt,
        kElemPolInst,
        kWinDoor,
        kFurnitureMode,
        kFence,
        kElementLOpt,
        kAddLib,
        kSteps,
        kStairs
    };
    // The items that carry the option flag, with everything below them.
    static constexpr int kOptionItems[] = {kFix,           kRectSize,
                                           kArcSize,       kCircSize,
                                           kPolygonsNurbs, kFreezeErr,
                                           kSketchColor,   kDoctor,
                                           kPrim,          kBoolOpt,
                                           kPrimUV,        kLine,
                                           kRect,          kArc,
                                           kCirc,          kPol,
                                           kBox,           kArcsec,
                                           kCyl,           kSph,
                                           kPipe,          kPipePnt,
                                           kUtilUV,        kQuadUV,
                                           kRandUV,        kCloneBoolean,
                                           kCloneSrc,      kCloneLibOpt,
                                           kCloneRail,     kCloneRand,
                                           kCloneColl,     kVectorCloneCount,
                                           kPointClone,    kLineClone,
                                           kArrayClone,    kRadialClone,
                                           kSurfaceClone,  kRound,
                                           kProfile,       kExtrude,
                                           kWall,          kWallUV,
                                           kFloor,         kFloorUV,
                                           kRoof,          kRoofUV,
                                           kRoofLineSide,  kRoofLineWidth,
                                           kRoofCircMode,  kRoofCircTipEdge,
                                           kRoofCircSides, kShinglesLibOpt,
                                           kElemPolInst,   kWinDoor,
                                           kFurnitureMode, kFence,
                                           kElementLOpt,   kAddLib,
                                           kSteps};

    // The items in order, then the default presets folder as the library folder.
    Opt();

    // Every item's default, from the last item to the first; the auto-parent modes and the
    // library types of the element and shingle references come back as they are made.
    void DefaultTags() override;
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long actionKey) const override;

    // The folder dialog "Shape Library Directory": the chosen folder becomes the record's library
    // folder and the tree's PresetPath. A cancelled dialog changes nothing; a folder longer than
    // the record holds (260 characters) is refused with a log line, so the two never differ.
    // Nothing is saved. Gives whether the folder was taken.
    bool SetLibPath();
    // Every item back to its initial value in place (links into the tree stay valid), except
    // PresetPath, which keeps its text. The record is not touched and nothing is saved.
    void SetDefaultOpt();
    // Raises FreezeErr to a tenth of length when it is smaller; never lowers it.
    void FreezeErrFix(double length);
    // Opens the product's toolbar through the host's hook; nothing without one.
    void OpenToolbar();
    void OpenLibPan() {}

    // The host's toolbar opener; gives the previous one (none by default).
    using ToolbarHook = void (*)();
    static ToolbarHook SetOpenToolbarHook(ToolbarHook hook);

    // The tag name of the option cell under the tag group, or null when the tree has no such
    // tag or the group is not hierarchical.
    Tag* OptionTag(const char* group, const char* name) const;

    // The cell of the item at position, or null.
    Cell* Item(int position) const;
    // The text of Global / PresetPath ("" when absent).
    const char* PresetPath() const;
    void SetPresetPath(const char* text);

    // Every item to its initial value from a fresh tree, in place; false (nothing changed) when
    // the fresh tree cannot be made or exported.
    bool ResetInPlace();
};

// The process-wide options tree.
extern constinit SObject<Opt> g_opt;

// The shut-down: frees the tree and the record and empties both holders.
void FreeOptions();
