// The widget base and the plain container widget. A widget is a hierarchical cell with five tags
// (its rectangle, how its children are stacked, its extent inside its parent, a title and a
// visibility) whose children are widgets. Coordinates are window pixels, x to the right and y
// upward (y1 is the top edge).
//
// Dirtiness climbs to the root; the root refreshes the dirty part of the tree top-down (minimum
// sizes, layout, meshes) and draws it. A child raises its own minimum only while it is refreshed,
// after its parent laid it out, so the root repeats the refresh while the tree stays dirty.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/SObject.h"
#include "core/foundation_cells/BoxCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/MeshGx.h"
#include "core/gx/VertexGx.h"
#include "core/gx/WndEvent.h"

#include <limits>

class UiRoot;

// A widget's visibility: 0 hidden, 1 shown (-1 from the factory).
KALDO_PLAIN_ENUM_CELL(ec_UiBoxVisibility)

// How a box's Layout is built at construction.
class e_UiBoxSize : public FltParamCell {
public:
    enum : int32_t { Fill = 0, HalfRow = 1, Row = 2, DoubleRow = 3, Hairline = 4, Gap = 5, Custom = 6 };

    e_UiBoxSize(int32_t kind = Fill) : m_kind(kind) {}
    // A fixed cell of v.
    static e_UiBoxSize Fixed(float v);
    // A ratio cell of weight and value 100 with minimum m and no maximum.
    static e_UiBoxSize GreedyMin(float m);

    int32_t m_kind;
};

class UiBox : public HCell {
    KALDO_CELL_KEYS(UiBox, HCell)
public:
    enum : int { kBox = 0, kChildLayoutType, kLayout, kBoxTitle, kVisible, kTagCount };
    enum : int32_t { kHorizontal = 0, kVertical = 1, kUnset = -1 };

    UiBox();
    UiBox(int32_t layout, const e_UiBoxSize& size);
    ~UiBox() override;

    void Refresh() override;
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long actionKey) const override;
    // Reads the tags, then refuses (false) a widget whose stored geometry StoredValuesSound
    // rejects: every widget of a window file, a drop or a paste passes here.
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    void AllocTags() override;
    void DefaultTags() override;
    void ConnectChild(HCell* child, int step) override;
    void ConnectChild(HCell* child, int position, int step) override;
    bool IsConnectable(unsigned long long childKey) const override;

    virtual void RefreshLayout();
    virtual void RefreshMinSize();
    virtual void SetBox(const FltBox2& box);
    virtual void Draw();
    virtual bool ProcessWndEvent(const WndEvent& e);
    virtual int32_t CalculateVisibility() const;
    virtual bool IsDropPossible(const WndEvent& e) const;
    virtual bool IsDragPossible(const WndEvent& e) const;
    // The stored geometry within the bounds of kUiMaxPixels (UiHelpers.h): every number of the
    // Layout (its upper limit may also be the largest float: no maximum); the Box is not stored.
    // Widgets with stored sizes of their own add them.
    virtual bool StoredValuesSound() const;

    static HCell* Create() { return new UiBox(); }

    void Alloc(int32_t layout, const e_UiBoxSize& size);
    UiRoot* RootDefer();
    bool IsPntInside(const Vec2<float>& p) const;
    void DirtyBox();
    void DrawChildren();
    void SplitTo(int n);
    // Appends the cell list panel: a button that drags out a new window, the "Expand all" and
    // "Collapse all" row, and a scroll view of one bundle per registered class, sorted by title.
    void GenerateCellList();
    bool IsFlexible() const;
    bool IsFixedSize() const;
    void SetFormat(const FltParamCell& cell);
    void EnableBoxTitle();
    void DisableBoxTitle();
    static void AddRectToVertices(DynamicArray<s_GxVert_PosCol>& out, const FltBox2& box, unsigned colour, int grow);

    // Tag access (null or defaults when a tag is missing, as in a damaged stored tree).
    Tag* BoxTag() const { return TagValueAt(kBox); }
    const FltBox2* BoxC() const;
    FltBox2* BoxM();
    int32_t ChildLayoutType() const;
    void SetChildLayoutType(int32_t type);
    FltParamCell* LayoutM() const;
    const char* Title() const;
    StringCell* TitleM() const;
    int32_t Visible() const;
    void SetVisible(int32_t v);
    // The Box of a valid rectangle.
    bool HasValidBox() const;

    SSlave<UiRoot> m_root;
    SObject<MeshGx> m_title_mesh;
    SObject<MeshGx> m_frame_mesh;
    float m_min_width = 0.0f;
    float m_min_height = 0.0f;

protected:
    template <class T>
    T* TagCell(int i) const
    {
        Tag* t = TagValueAt(i);
        return t ? dynamic_cast<T*>(t->Value()) : nullptr;
    }
};

// A Layout's parts set at once (value, weight, mode, step, limits).
void SetLayoutParts(FltParamCell& cell, float value, float weight, int32_t mode, float step,
                    const DynamicArray<float>& limits);

// Distributes total over the Layouts of box's children first..last (bounded children: fixed,
// stepped and list modes; ratio children share the free space by weight).
void RefreshParamCellInterval(UiBox& box, int first, int last, float total);
