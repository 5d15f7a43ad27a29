// The shingles object: a child of a roof that covers its parent's mesh with shingles from the
// shingle library. Eight slots (each a library view with its enable switch) and a list of
// connectors choose the shapes; "Param" holds the numbers. The whole setting goes to and from a
// shingle-roof preset (".psr") of the preset view.
//
// Tags after PickObj's two: 2 "PresetLib", 3 "ShingleEnabled", 4 "ShingleShapeLib",
// 5 "LeftShapeLib", 6 "RightShapeLib", 7 "LeftRightSwitch", 8 "LeftEnabled", 9 "RightEnabled",
// 10 "SlopeShapeLib", 11 "SlopeEndShapeLib", 12 "SlopeSwitch", 13 "SlopeEnabled",
// 14 "SlopeEndEnabled", 15 "TopShapeLib", 16 "TopStartShapeLib", 17 "TopEndShapeLib",
// 18 "TopSwitch", 19 "TopEnabled", 20 "TopStartEnabled", 21 "TopEndEnabled",
// 22 "ConnectorShapeLib", 23 "ConnectorList", 24 "ConnectorListAct", 25 "Param", 26 "Pan".
//
// The preset-modified flag tells whether the settings still are those of the preset the preset
// view shows: a changed slot file, enable switch or number sets it (and empties the preset view's
// file); a folder change of a slot, the page switches and the connectors do not.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/CSys.h"
#include "core/objects/host/PickObj.h"

class LibOptContCell;
class LibTypeView;
class ShinglesPreset;
class ShinglesPresetCell;
class Wrap;

class ShinglesObj : public PickObj {
    KALDO_CELL_KEYS(ShinglesObj, PickObj)
public:
    static constexpr int kBaseTags = PickObj::kTagCount;
    KALDO_DECLARE_TAGS(25)
public:
    enum : int {
        kPresetLib = kBaseTags,
        kShingleEnabled,
        kShingleShapeLib,
        kLeftShapeLib,
        kRightShapeLib,
        kLeftRightSwitch,
        kLeftEnabled,
        kRightEnabled,
        kSlopeShapeLib,
        kSlopeEndShapeLib,
        kSlopeSwitch,
        kSlopeEnabled,
        kSlopeEndEnabled,
        kTopShapeLib,
        kTopStartShapeLib,
        kTopEndShapeLib,
        kTopSwitch,
        kTopEnabled,
        kTopStartEnabled,
        kTopEndEnabled,
        kConnectorShapeLib,
        kConnectorList,
        kConnectorListAct,
        kParam,
        kPan
    };
    // Library types of the views: the shingle shapes and the shingle-roof presets.
    static constexpr int kShingleLib = 7;
    static constexpr int kPresetLibType = 10;
    // The shingle kind (a shape's sub-type) of the connectors.
    static constexpr int kConnectorKind = 10;
    static constexpr double kTolerance = 1.5873015873015873e-6;

    // One slot: its view and its enable switch, in preset order.
    struct Slot {
        int view;
        int enabled;
    };
    static constexpr int kSlotCount = 8;
    static const Slot kSlots[kSlotCount];
    // The slot a shingle kind (0 to 9) fills; -1 for the connectors and unknown kinds.
    static int SlotOfKind(int kind);

    ShinglesObj();
    static Cell* Create() { return NewNoted<ShinglesObj>(); }
    // Own tags from "Pan" down to "PresetLib", then GObj's names.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // Fewer than two tags: GObj's first; then the own ones. Nothing with 27.
    void AllocTags() override;
    // From "Pan" back to "PresetLib" (each view: its own defaults, then its type and sub-types,
    // dirtied), then GObj's.
    void DefaultTags() override;
    // When dirty: a picked preset imported (or the settings kept on a folder change while
    // modified); a changed setting marks the preset modified; the tags refreshed; with a node the
    // shingles built anew.
    void Refresh() override;
    // The seven commands; anything else to Choice's.
    SSlave<Cell> Processing(const Cell& message) override;

    // ---- object ----
    // GObj's; the preset view's choice linked with the options' "ShinglesLibOpt"; the panel.
    void IniObj() override;
    bool IsTool() const override { return false; }
    const char* StartNote() const override;
    ObjPanel* PanelM() override;
    bool IsBuild() const override { return true; }
    bool IsModify() const override { return false; }
    bool IsLinkMe() const override { return true; }
    // Every built polygon with its UVs, then the surfaces.
    void Write() override;

    // The shingles over the wrap's parent's mesh, in the frame of the host.
    void AllocShingles(Wrap& wrap);
    // The frame the builder lays out in: LightWave's axes of the other handedness (X along -x),
    // the identity in the other hosts.
    static CSys<double> BuildFrame();
    // Appends a copy of the connector view's choice and selects it; nothing without a file.
    void AddConnector();
    // Removes the selected connector; nothing when "ConnectorListAct" names no entry.
    void DeleteConnector();
    void ParamDefault();
    // The links of "PresetLib" dirtied (dead ones dropped); the preset view.
    LibTypeView* PresetLibDirtSynap();

    void ExportShinglePreset(ShinglesPreset& preset) const;
    void ImportShinglePreset(const ShinglesPreset* preset);
    // Every slot off and no connectors, the numbers at their defaults; the views keep their choice.
    void NewPreset();
    // The settings saved through the preset view (which asks for the name); true when written.
    bool SavePreset();

    LibTypeView* ViewP(int position) const;
    LibOptContCell* ConnectorsP() const;
    ShinglesPresetCell* ParamP() const;
    bool IsOn(int position) const;

    bool m_presetModified = true;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* ShinglesObj_GetNumPanel();
