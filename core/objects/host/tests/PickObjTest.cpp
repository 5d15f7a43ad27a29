// The picked-geometry objects' shared base: the suggestion rules by the options'
// "PickAutoParent" / "Mode", the parent's frame as the object's own, and the keys and tags of the
// extended roof and the floor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/mesh/FaceQuadElem.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "testing/objects/ObjectBench.h"

namespace {

using V3 = Vec3<double>;

}  // namespace

TEST(PickObj, SuggestionFollowsTheAutoParentMode)
{
    ObjectBench bench;
    FloorObj* floor = dynamic_cast<FloorObj*>(bench.Make(FloorObj::kShortKey, "floor"));
    ASSERT_NE(floor, nullptr);
    // Holds whatever the mode is; the mode only decides which suggested handles are accepted.
    EXPECT_TRUE(floor->IsSuggestNecessary());

    RecWrap* live = bench.scene.AddNode("live");
    RecWrap* none = bench.scene.AddNode("none");
    // A wrap that is alive but has no kind, to be told apart from one that is gone.
    none->m_kind = Wrap::kKindNone;
    // Declared outside the block so that it outlives the wrap it points to. When the block ends
    // the wrap is destroyed, and gone is left as a handle to something that no longer exists.
    SSlave<Wrap> gone;
    {
        RecWrap lost(nullptr, "lost");
        gone = lost.Handle();
    }
    struct Case {
        // The mode to set and the verdict expected for each of the four handles. Mode 0 accepts
        // anything, even an empty handle; modes 1 and 2 accept only a live wrap that has a kind.
        int mode;
        bool empty, dead, kindNone, live;
    } const cases[] = {
        {0, true, true, true, true},
        {1, false, false, false, true},
        {2, false, false, false, true},
    };
    for (const Case& c : cases) {
        // The option is changed while the floor already exists. The floor has to answer by the new
        // mode without being made again, and its selection method is the mode number itself.
        ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "PickAutoParent/Mode", c.mode));
        EXPECT_EQ(floor->CalcSuggestSelMethod(), c.mode);
        SSlave<Wrap> empty, liveH = live->Handle(), noneH = none->Handle(), deadH = gone;
        EXPECT_EQ(floor->IsSuggestValid(empty), c.empty) << c.mode;
        EXPECT_EQ(floor->IsSuggestValid(deadH), c.dead) << c.mode;
        EXPECT_EQ(floor->IsSuggestValid(noneH), c.kindNone) << c.mode;
        EXPECT_EQ(floor->IsSuggestValid(liveH), c.live) << c.mode;
    }
}

TEST(PickObj, TheFrameIsTheParents)
{
    ObjectBench bench;
    RecWrap* parent = bench.scene.AddNode("parent");
    parent->m_cs.origin = V3(1, 2, 3);
    parent->m_cs.I = V3(0, 1, 0);
    parent->m_cs.J = V3(-1, 0, 0);
    for (unsigned long long key : {FloorObj::kShortKey, ExtendRoofObj::kShortKey}) {
        // The child's own node gets no frame from the test, so the values compared below can only
        // come from the parent. Both classes are run because they share this through their base.
        GObj* obj = bench.Make(key, "child", parent);
        ASSERT_NE(obj, nullptr);
        CSys<double> cs;
        ASSERT_TRUE(obj->CalcObjCSys(cs));
        EXPECT_EQ(cs.origin, parent->m_cs.origin);
        EXPECT_EQ(cs.I, parent->m_cs.I);
        EXPECT_EQ(cs.J, parent->m_cs.J);
        EXPECT_EQ(cs.K, parent->m_cs.K);
    }
}

TEST(PickObj, KeysTagsAndNotes)
{
    static_assert(PickObj::kShortKey == 0xe54921edc40d0d4bull && PickObj::kBaseShortKey == GObj::kShortKey);
    static_assert(ExtendRoofObj::kShortKey == 0x0642ae32b0008a5cull && FloorObj::kShortKey == 0x272215b8bb8cfe5cull);
    // The shared base has a key but can't be created by it; only the derived objects can.
    EXPECT_EQ(Cell::CreateByKey(PickObj::kShortKey), nullptr);
    struct Case {
        unsigned long long key;
        std::vector<std::string> tags;
        const char* note;
    } const cases[] = {
        {ExtendRoofObj::kShortKey, {"SetSuggest", "UV", "Extend", "Thickness", "Reduce", "Pan"}, "Create Roof"},
        {FloorObj::kShortKey, {"SetSuggest", "UV", "Floor", "FreezeErr", "Pan"}, "Create Floor"},
    };
    for (const Case& c : cases) {
        // Owns the created cell; obj below is a second view of it and must not be deleted.
        std::unique_ptr<Cell> made(Cell::CreateByKey(c.key));
        GObj* obj = dynamic_cast<GObj*>(made.get());
        ASSERT_NE(obj, nullptr) << std::hex << c.key;
        // Both classes name PickObj as their base, not GObj, which is one step further up.
        EXPECT_EQ(obj->BaseShortKey(), PickObj::kShortKey);
        obj->AllocTags();
        ASSERT_EQ(obj->TagCount(), int(c.tags.size()));
        for (int i = 0; i < obj->TagCount(); ++i) EXPECT_EQ(obj->TagValueAt(i)->Name().Text(), c.tags[size_t(i)]);
        EXPECT_STREQ(obj->StartNote(), c.note);
        EXPECT_TRUE(obj->IsBuild());
        EXPECT_FALSE(obj->IsModify());
        EXPECT_TRUE(obj->IsLinkMe());
        EXPECT_TRUE(obj->IsSuggestNecessary());
        EXPECT_EQ(obj->Tool(), nullptr);
    }
    // The positions repeat the order in the roof's tag list above. "Floor" is a tag of the other
    // class, so the roof answers -1.
    const std::pair<const char*, int> lookups[] = {{"Extend", 2}, {"Thickness", 3},  {"Reduce", 4}, {"Pan", 5},
                                                   {"UV", 1},     {"SetSuggest", 0}, {"Floor", -1}};
    for (const auto& [name, at] : lookups) EXPECT_EQ(ExtendRoofObj::StatTagFind(name), at) << name;
    EXPECT_EQ(FloorObj::StatTagFind("FreezeErr"), 3);
    EXPECT_EQ(FloorObj::StatTagFind("Extend"), -1);

    // Defaults, also on given elements; a second AllocTags adds nothing.
    FaceQuadElem elements;
    ExtendRoofObj roof(elements);
    EXPECT_EQ(&roof.m_elem, &elements);
    roof.AllocTags();
    ASSERT_EQ(roof.TagCount(), 6);
    // Moves two values off their defaults (0.5 and 1), so that the checks after DefaultTags show a
    // real reset.
    static_cast<DblCell*>(roof.TagValueAt(ExtendRoofObj::kExtend)->Value())->ValueM() = 2;
    *roof.TagValueAt(ExtendRoofObj::kReduce)->IntM() = 0;
    roof.DefaultTags();
    EXPECT_EQ(static_cast<DblCell*>(roof.TagValueAt(ExtendRoofObj::kExtend)->Value())->Value(), 0.5);
    EXPECT_EQ(static_cast<DblCell*>(roof.TagValueAt(ExtendRoofObj::kThickness)->Value())->Value(), 0.1);
    EXPECT_EQ(roof.TagValueAt(ExtendRoofObj::kReduce)->Int(), 1);
    // No AllocTags call here: a floor made directly already has its tags with their default
    // values.
    FloorObj floor;
    EXPECT_EQ(static_cast<DblCell*>(floor.TagValueAt(FloorObj::kFreezeErr)->Value())->Value(), 0.05);
    EXPECT_EQ(floor.FloorItem(FloorObjOpt::kCount)->Int(), 1);
    EXPECT_EQ(floor.FloorItem(FloorObjOpt::kMode)->Int(), 1);
}

// Made from the options tree: the object takes the options' values and stays linked with them.
TEST(PickObj, SettingsFollowTheOptions)
{
    ObjectBench bench;
    // Set before the objects are made, with numbers unlike the defaults: 0.7 against 0.5, 4
    // against 1, 0.01 against 0.05. Finding them on the objects shows that they came from the
    // options.
    ASSERT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "Roof/Extend", 0.7));
    ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Floor/Count", 4));
    ASSERT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "FreezeErr", 0.01));
    ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "FloorUV/Active", 1));
    GObj* roof = bench.Make(ExtendRoofObj::kShortKey, "roof");
    GObj* floor = bench.Make(FloorObj::kShortKey, "floor");
    ASSERT_TRUE(roof && floor);
    EXPECT_EQ(static_cast<DblCell*>(ObjectBench::TagAt(*roof, "Extend")->Value())->Value(), 0.7);
    // A path with a slash reaches a value inside a nested group of the object.
    EXPECT_EQ(ObjectBench::TagAt(*floor, "Floor/Count")->Int(), 4);
    EXPECT_EQ(static_cast<DblCell*>(ObjectBench::TagAt(*floor, "FreezeErr")->Value())->Value(), 0.01);
    // The options keep the floor's mapping under "FloorUV", while the floor itself has it under
    // "UV". The two names have to be matched when the object is made.
    EXPECT_EQ(ObjectBench::TagAt(*floor, "UV/Active")->Int(), 1);
}
