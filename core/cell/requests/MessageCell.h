// Message cells: requests named by their class alone. A receiver compares the incoming cell's
// short key with the keys it knows; the cell carries no data, copies nothing, compares by class
// and streams nothing. Every class is registered so that a script can name it by key.
//
// The names are the receiver's class, an underscore and the verb.
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_MESSAGE_CELL(Name)                     \
    class Name : public Cell {                       \
        KALDO_CELL_KEYS(Name, Cell)                  \
    public:                                          \
        static Cell* Create() { return new Name(); } \
    };

// The net tool and the objects that carry one.
KALDO_MESSAGE_CELL(NetTool_Close)
KALDO_MESSAGE_CELL(NetTool_DeleteLast)
KALDO_MESSAGE_CELL(PipeObj_Close)
KALDO_MESSAGE_CELL(PipeObj_DeleteLast)
KALDO_MESSAGE_CELL(LineStairObj_Close)
KALDO_MESSAGE_CELL(LineStairObj_DeleteLast)

// Shingles presets, their library and connectors.
KALDO_MESSAGE_CELL(ShinglesObj_NewPreset)
KALDO_MESSAGE_CELL(ShinglesObj_SavePreset)
KALDO_MESSAGE_CELL(ShinglesObj_DeletePreset)
KALDO_MESSAGE_CELL(ShinglesObj_NewLib)
KALDO_MESSAGE_CELL(ShinglesObj_DeleteLib)
KALDO_MESSAGE_CELL(ShinglesObj_AddConnector)
KALDO_MESSAGE_CELL(ShinglesObj_DeleteConnector)

// The add-to-library utility.
KALDO_MESSAGE_CELL(AddToLibUtil_AddDir)
KALDO_MESSAGE_CELL(AddToLibUtil_DelDir)
KALDO_MESSAGE_CELL(AddToLibUtil_DelShape)
KALDO_MESSAGE_CELL(AddToLibUtil_SaveShape)

// UV utility, choices, panel controls and the options tree.
KALDO_MESSAGE_CELL(UVUtil_NewUvMap)
KALDO_MESSAGE_CELL(UVUtil_RescanMaterials)
KALDO_MESSAGE_CELL(Choice_SetSuggest)
KALDO_MESSAGE_CELL(PanGxControl_RefreshMesh)
KALDO_MESSAGE_CELL(Opt_SetDefaultOpt)
KALDO_MESSAGE_CELL(Opt_SetLibPath)
KALDO_MESSAGE_CELL(Opt_OpenToolbar)
KALDO_MESSAGE_CELL(Opt_OpenLibPan)

// Widget boxes, scroll views and windows.
KALDO_MESSAGE_CELL(UiBox_SplitTo2_Msg)
KALDO_MESSAGE_CELL(UiBox_SplitTo3_Msg)
KALDO_MESSAGE_CELL(UiBox_DeleteAllChildren_Msg)
KALDO_MESSAGE_CELL(UiBox_Delete_Msg)
KALDO_MESSAGE_CELL(UiBox_Set_ChildLayout_Horizontal_Msg)
KALDO_MESSAGE_CELL(UiBox_Set_ChildLayout_Vertical_Msg)
KALDO_MESSAGE_CELL(UiBox_Generate_CellsList_Msg)
KALDO_MESSAGE_CELL(UiScrollView_ScrollUp_Msg)
KALDO_MESSAGE_CELL(UiScrollView_ScrollDown_Msg)
KALDO_MESSAGE_CELL(WndGx_CreateNew_Msg)

#undef KALDO_MESSAGE_CELL

// The one request that carries a value: a window's "Rotate Shape 90" button, naming the layer it
// turns. Stream form: the layer, 4 bytes, signed, little-endian.
class WinDoorObj_Rot90 : public Cell {
    KALDO_CELL_KEYS(WinDoorObj_Rot90, Cell)
public:
    WinDoorObj_Rot90() = default;
    explicit WinDoorObj_Rot90(int layer) : m_layer(layer) {}
    static Cell* Create() { return new WinDoorObj_Rot90(); }

    void Copy(const Cell& source) override;
    bool operator==(const Cell& other) const override;
    // Reads the whole layer, 0 to 2, or leaves it as it was (fewer than 4 bytes, another value).
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;

    int Layer() const { return m_layer; }

private:
    int32_t m_layer = 0;
};
