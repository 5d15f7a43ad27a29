// The document test cells: their tags, the material factory, registration and the linked-boxes shape.
#include "testing/cells/DocumentCells.h"

#include "core/cell/gates/GCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"

namespace {
// Defines two test cell classes by tag tables, with two ways to register them and a small linked
// document. The Material tag takes its value from one process-wide factory pointer, so
// SetMaterialFactory has to run before the cells that need a material are made.
constinit TestMaterialCell::MaterialFactory s_material_factory = nullptr;

Cell* MakeMaterial() { return s_material_factory ? s_material_factory() : nullptr; }
}  // namespace

const s_TagDecl TestBoxCell::kTags[] = {
    ValueTag<IntCell>("Box"),
    ValueTag<StringCell>("Label"),
};

void TestBoxCell::ConnectChild(HCell* child, int step)
{
    HCell::ConnectChild(child, step);
    // BoxTag can give null, and then the child is connected with no tag to dirty.
    if (Tag* box = BoxTag()) box->Dirty();
}

void TestBoxCell::ConnectChild(HCell* child, int position, int step)
{
    HCell::ConnectChild(child, position, step);
    if (Tag* box = BoxTag()) box->Dirty();
}

const s_TagDecl TestMaterialCell::kTags[] = {
    ValueTag<IntCell>("Count"),
    s_TagDecl{"Material", &MakeMaterial, nullptr, false},
    ValueTag<StringCell>("Name"),
};

TestMaterialCell::MaterialFactory TestMaterialCell::SetMaterialFactory(MaterialFactory factory)
{
    // The old pointer goes back to the caller, who can set it again afterwards.
    const MaterialFactory previous = s_material_factory;
    s_material_factory = factory;
    return previous;
}

void AddDocumentCellClasses(CellClassList& list)
{
    AddCellClass<TestBoxCell>(list);
    AddCellClass<TestMaterialCell>(list);
}

void RegisterDocumentCellClasses()
{
    Cell::Register<TestBoxCell>();
    Cell::Register<TestMaterialCell>();
}

void AddLinkedBoxes(GCell& doc)
{
    TestBoxCell* a = new TestBoxCell();
    TestBoxCell* b = new TestBoxCell();
    doc.ConnectAdd(a);
    doc.ConnectAdd(b);
    // The child connects before the links below are added, so this connect dirties a Box tag
    // without them.
    a->ConnectAdd(new TestBoxCell());
    a->BoxTag()->LinksM().Add(*b);
    a->BoxTag()->LinksM().Add(*b->BoxTag());
}
