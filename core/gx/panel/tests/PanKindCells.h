// An owner with one value of every class the shared control kinds edit, a live panel helper and
// paths to its tags.
#pragma once

#include "core/cell/values/ContCell.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/tests/PanelTestCells.h"

class KindOwner : public HCell {
    KALDO_CELL_KEYS(KindOwner, HCell)
public:
    enum : int {
        kInt,
        kDbl,
        kStr,
        kAngle,
        kVec2,
        kList3,
        kList4,
        kRay,
        kPlain,
        kItems,
        kNothing,
        kBool,
        kPoint,
        kVec4,
        kVec3,
        kEnum
    };
    KindOwner() { AllocTags(); }
    void AllocTags() override
    {
        if (TagCount() > 0) return;
        AddValueTag("Int", new IntCell(0));
        AddValueTag("Dbl", new DblCell(0));
        AddValueTag("Str", new StringCell(""));
        AddValueTag("Angle", new AngleCell(0));
        AddValueTag("Vec2", new Vec2ICell(Vec2<int>(1, 2)));
        ContVec3DCell* list3 = new ContVec3DCell();
        for (int i = 0; i < 3; ++i) list3->m_cont.Move(new Vec3DCell(Vec3<double>(i, 10 + i, 20 + i)), 4);
        AddValueTag("List3", list3);
        ContVec4DCell* list4 = new ContVec4DCell();
        list4->m_cont.Move(new Vec4DCell(Vec4<double>(4, 5, 6, 7)), 4);
        AddValueTag("List4", list4);
        AddValueTag("Ray", new RayDCell());
        AddValueTag("Plain", new Cell());
        StringContCell* items = new StringContCell();
        for (const char* t : {"Red", "Green", "Blue"}) items->m_cont.Move(new DynamicString<char>(t), 4);
        AddValueTag("Items", items);
        AddValueTag("Nothing", nullptr);
        AddValueTag("Bool", new BoolCell(false));
        AddValueTag("Point", new Vec3DIoCell());
        AddValueTag("Vec4", new Vec4DCell(Vec4<double>(1, 2, 3, 4)));
        AddValueTag("Vec3", new Vec3DCell(Vec3<double>(1, 2, 3)));
        AddValueTag("Enum", new ec_HV());
    }
    static HCell* Create() { return new KindOwner(); }
    // Counts the whole-number commands it is handed.
    SSlave<Cell> Processing(const Cell& action) override
    {
        if (action.ShortKey() == IntCell::kShortKey) ++m_commands;
        return HCell::Processing(action);
    }
    int m_commands = 0;

    Tag& TagM(int i) { return *TagValueAt(i); }
    template <class C>
    C& ValueM(int i)
    {
        return *static_cast<C*>(TagValueAt(i)->Value());
    }
    void HoldPanel(ObjPanel* panel) { AddValueTag("Panel", panel); }
};

// A path to a tag of the owner; -1 names the owner itself.
inline TagPath KindPath(int tag)
{
    TagPath p;
    p.AddItem(KindOwner::kShortKey, tag, 0, "");
    return p;
}

// A live panel for the owner (held by it), set up from the template.
inline ObjPanel* NewKindPanel(KindOwner& owner, ObjPanel& tmpl)
{
    TestPanelFactoryGuard guard;
    ObjPanel* panel = ObjPanel::Create();
    owner.HoldPanel(panel);
    panel->AddTagsRootPath(owner, false);
    panel->Ini(tmpl);
    return panel;
}
