// The enumeration cells of the cell model: one signed 32-bit index per cell (-1 none), streamed as
// its 4 bytes. Labels and the meaning of each value belong to the owners of the settings.
//
// A class of another module is one line, plus AddCellClass<Name> in that module's list:
//
//   KALDO_ENUM_CELL(ec_TArcMode, 3)        // an EnumICell with 3 values
//   KALDO_PLAIN_ENUM_CELL(ec_UiTextType)   // the same storage on Cell, without the typed interface
#pragma once

#include "core/cell/values/EnumICell.h"

#define KALDO_ENUM_CELL(Name, N)              \
    class Name : public EnumICellT<Name, N> { \
        KALDO_CELL_KEYS(Name, EnumICell)      \
    public:                                   \
        using EnumICellT::EnumICellT;         \
    };

// An enumeration on Cell directly, used by widgets that read and write the value themselves.
// With a count N > 0, a value read outside -1 .. N - 1 becomes -1.
template <class Derived, int N = 0>
class PlainEnumCellT : public Cell {
public:
    explicit PlainEnumCellT(int value = -1) : m_value(value) {}
    static constexpr int kCount = N;

    void Copy(const Cell& source) override
    {
        if (const Derived* o = dynamic_cast<const Derived*>(&source)) m_value = o->m_value;
    }
    bool Import(MemBlockReader& reader, double, CellLinkList*) override
    {
        if constexpr (N > 0) {
            int value = m_value;
            const bool ok = EnumValueImport(value, reader, N);
            m_value = value;
            return ok;
        } else {
            return reader.ReadNextRaw(&m_value, sizeof(m_value));
        }
    }
    bool Export(MemBlockWriter& writer, bool) const override { return writer.AddRaw(&m_value, sizeof(m_value)); }

    static Cell* Create() { return new Derived(); }

    int32_t m_value;
};

#define KALDO_PLAIN_ENUM_CELL(Name)            \
    class Name : public PlainEnumCellT<Name> { \
        KALDO_CELL_KEYS(Name, Cell)            \
    public:                                    \
        using PlainEnumCellT::PlainEnumCellT;  \
    };

KALDO_ENUM_CELL(ec_AddLibType, 6)  // "Window", "Door", "Fence", "Column", "Shingle", "Element"
KALDO_ENUM_CELL(ec_Attach, 2)
KALDO_ENUM_CELL(ec_BoxPrim, 4)        // "Box", "Pyramid" (the box tool also "LIB2D", "LIB3D")
KALDO_ENUM_CELL(ec_CloneAlign, 2)     // "Rail", "Ucs"
KALDO_ENUM_CELL(ec_CloneColl, 2)      // "None", then "Del" (self) or "Cut" (scene)
KALDO_ENUM_CELL(ec_CloneLibType, 3)   // "1D", "2D", "3D"
KALDO_ENUM_CELL(ec_ClonePriority, 2)  // "Count", "Spacing"
KALDO_ENUM_CELL(ec_CloneSpacing, 2)   // "Pivot", "Bound"
KALDO_ENUM_CELL(ec_CloneSurCount, 2)  // "absolute", "per sq.unit"
KALDO_ENUM_CELL(ec_CollType, 4)       // "Off", "Bubb", "Box", "Cyl"
KALDO_ENUM_CELL(ec_CylPrim, 3)        // "Cylinder", "Cone", "Tube"
KALDO_ENUM_CELL(ec_DrillMode, 3)      // "Off", "Auto", "User"
KALDO_ENUM_CELL(ec_FloorMode, 2)      // "Floor", "Ceiling"
KALDO_ENUM_CELL(ec_NetMode, 2)
KALDO_ENUM_CELL(ec_OffIdNormTan, 4)
KALDO_ENUM_CELL(ec_OffIdPos, 3)
KALDO_ENUM_CELL(ec_OffPntDerAcc, 4)
KALDO_ENUM_CELL(ec_PipeOffset, 3)  // "off", "Offset", "Handle"
KALDO_ENUM_CELL(ec_PipePrim, 3)    // "Line", "Curve", "Round"
KALDO_ENUM_CELL(ec_PipeShape, 2)   // "Square", "Circle"
KALDO_ENUM_CELL(ec_PolInst, 2)
KALDO_ENUM_CELL(ec_PolysType, 2)  // "polygons", "nurbs"
KALDO_ENUM_CELL(ec_RadAngMode, 2)
KALDO_ENUM_CELL(ec_RandUvMode, 2)
KALDO_ENUM_CELL(ec_RoofTipEdge, 2)  // "Tip", "Edge"
KALDO_ENUM_CELL(ec_RoofType, 3)     // "Gabled", "Hipped", "Side"
KALDO_ENUM_CELL(ec_RoundMode, 3)    // "fillet", "chamfer", "blend"
KALDO_ENUM_CELL(ec_SceneLib, 2)     // "Scene", "Lib"
KALDO_ENUM_CELL(ec_SetSuggest, 4)
KALDO_ENUM_CELL(ec_Slope, 2)
KALDO_ENUM_CELL(ec_StartupToolbar, 3)  // "Off", "Always", and a third without a label
KALDO_ENUM_CELL(ec_Suggest, 3)         // "manual", "selected", "picked"
KALDO_ENUM_CELL(ec_SurfGroup, 2)
KALDO_ENUM_CELL(ec_TAngleMode, 3)
KALDO_ENUM_CELL(ec_TCirMode, 4)  // "Radius", "Diameter", "3 points", "Elliptic"
KALDO_ENUM_CELL(ec_Top, 3)
KALDO_ENUM_CELL(ec_TRectMode, 3)  // "Center", "Corner", "Rotate"
KALDO_ENUM_CELL(ec_UtilMode, 2)   // "Node", "Mesh"
KALDO_ENUM_CELL(ec_ValAdjust, 2)  // always, with Shift
KALDO_ENUM_CELL(ec_ValRange, 4)   // unlimited, not negative, not positive, between the handle's bounds
KALDO_ENUM_CELL(ec_ValType, 3)    // weight, distance, angle (radians)
KALDO_ENUM_CELL(ec_WinDoorType, 2)

// States of a combo widget and symbols of a button; the widget toolkit gives the values.
KALDO_PLAIN_ENUM_CELL(ec_UiComboState)
KALDO_PLAIN_ENUM_CELL(ec_UiSymbol)
