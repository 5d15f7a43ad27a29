// Cells of the documents that the document tests and the chunk-file fuzz seeds are made of, in
// the shapes that upper layers give documents: a box whose tag changes when children connect
// (as a widget's box does) and a cell with a tag whose value cannot be made in every build (as
// a host material without its host).
#pragma once

#include "core/cell/model/DeclaredHCell.h"

class GCell;

// Tags "Box" (IntCell) and "Label" (StringCell). Connecting a child dirties the Box tag, which
// may already hold links.
class TestBoxCell : public DeclaredHCell<TestBoxCell> {
    KALDO_CELL_KEYS(TestBoxCell, HCell)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kBox = kBaseTags, kLabel };
    void ConnectChild(HCell* child, int step) override;
    void ConnectChild(HCell* child, int position, int step) override;
    Tag* BoxTag() const { return TagValueAt(kBox); }
    static HCell* Create() { return new TestBoxCell(); }
};

// Tags "Count" (IntCell), "Material" (made by the material factory: no value without one) and
// "Name" (StringCell).
class TestMaterialCell : public DeclaredHCell<TestMaterialCell> {
    KALDO_CELL_KEYS(TestMaterialCell, HCell)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kCount = kBaseTags, kMaterial, kName };
    using MaterialFactory = Cell* (*)();
    // Gives the previous factory; null: the Material tag of cells made afterwards holds nothing.
    static MaterialFactory SetMaterialFactory(MaterialFactory factory);
    static HCell* Create() { return new TestMaterialCell(); }
};

// The classes above, for a registration list (tests) or straight into the class table (fuzz
// targets, whose generated registration knows only the modules).
void AddDocumentCellClasses(CellClassList& list);
void RegisterDocumentCellClasses();

// Two boxes into doc; the first has a child box, and its Box tag links the second box and that
// box's Box tag (the shape whose links are read before the child connects).
void AddLinkedBoxes(GCell& doc);
