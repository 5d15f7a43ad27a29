// The array tool: one click places the pivot (the array's corner and the tool frame's origin); two
// size handles then set the extents "SizeX" and "SizeY" along the frame's first and second axes,
// and an axis handle halfway along the first size turns the array about the pivot. Owners read the
// sizes (and bind "SizeZ", e.g. as a depth). In the LightWave build the owner can add four buttons,
// " - " and " + " for two count tags of its own, which follow the size handles.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/tools/CsTool.h"
#include "core/tools/UcsBut.h"

#include <new>

class BEvent;
class Scene;
class Viewport;

class ArrayTool : public DeclaredHCell<ArrayTool, CsTool> {
    KALDO_CELL_KEYS(ArrayTool, CsTool)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kSizeX = kBaseTags, kSizeY, kSizeZ, kSizeHnd };
    // The handles' kinds (pick priorities) and frame-handle flags.
    enum : int { kPivotKind = 0, kSizeKind = 2, kAxisKind = 2 };
    static constexpr uint32_t kPivotFlags = CsHnd::kPivot | CsHnd::kCross;
    static constexpr uint32_t kSizeFlags = CsHnd::kCross;
    static constexpr uint32_t kAxisFlags = CsHnd::kDoubleX;
    // The axes drawn without size handles, in pixels.
    static constexpr int kAxesPix = 50;

    // The construction-tool base, no handles or buttons; the tags ("SizeX", "SizeY", "SizeZ" 0,
    // "SizeHnd" true).
    ArrayTool();
    ~ArrayTool() override;
    static Cell* Create() { return NewNoted<ArrayTool>(); }

    // "SizeX", "SizeY", "SizeZ", "SizeHnd" give 15 to 18; any other name goes to CsTool's lookup.
    static int StatTagFind(const char* name);

    // ---- cell and tool ----
    // When dirty, phased and with a frame: the size handles from typed sizes, the axis handle at
    // half "SizeX", the buttons anchored at the size handles; then, in every case, the base's.
    void Refresh() override;
    // The four handles deleted, the sizes 0 (not dirtied), then the base's reset.
    void Reset() override;
    bool IsPivot() const override { return m_pivotHnd.Obj() != nullptr; }
    Hnd* PivotHnd() const override { return m_pivotHnd.Obj(); }
    // The base's first click, "Phase" 1, the pivot at the snapped point (active) and, with
    // "SizeHnd", the size and axis handles on it.
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    // The base's move; unless the strip took it, the drag of the active handle. Answers 9.
    int MouseMove(BEvent& event, Scene& scene) override;

    // The four count buttons for the owner's tags first and second (LightWave only; none in the
    // other builds): " - " (type decrement) and " + " (increment) at (-1, 0), (-1, 1) for first and
    // (-1, -1), (0, -1) for second, each made once and switched on. third is not read.
    void IniHandlesButtons(Tag& first, Tag& second, Tag& third);

    // Nothing unless phased: with "SizeHnd" the lines to the size handles labelled "x" and "y",
    // otherwise the frame's first two axes (50 px); with distances the pivot-to-size distances.
    void DrawHelpers(Viewport& v, bool distances);

    double SizeXValue() const;
    double SizeYValue() const;
    double SizeZValue() const;
    bool SizeHndValue() const;

    SObject<CsHnd> m_pivotHnd;
    SObject<CsHnd> m_sizeXHnd;
    SObject<CsHnd> m_sizeYHnd;
    SObject<CsHnd> m_axisHnd;
    // first-count minus, first-count plus, second-count minus, second-count plus.
    SSlave<UcsBut> m_buts[4];

private:
    void ResetHnds();
    void SetDbl(int position, double v, bool dirty);
};
