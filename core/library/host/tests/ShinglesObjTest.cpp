// The shingles object on a library in a temporary folder: its tags and views, the preset
// settings' transfer both ways, the connector edits, the preset state of its refresh, and its
// build over a gabled roof object's output in the Cinema 4D and the LightWave hosts.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/tests/FakeElements.h"
#include "core/foundation/Log.h"
#include "core/library/ObjectViews.h"
#include "core/library/ParamPreset.h"
#include "core/library/Shape3D.h"
#include "core/library/ShingleRoof.h"
#include "core/library/ShinglesPresetCell.h"
#include "core/library/host/ShinglesObj.h"
#include "core/objects/LibOpt.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/host/TestSysIO.h"
#include "testing/library/ShingleLibrary.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/PickParents.h"
#include "testing/scene/MeshChecks.h"

namespace {

using V3 = Vec3<double>;
using S = ShinglesObj;

const V3 kShingle(0.5, 0.4, 0.02);

// The shapes and presets the tests browse: shingles in "a" (and one more regular in "b"), presets
// in "p" and "q".
struct Library {
    ShingleLibrary lib;
    bool ok = true;
    Library()
    {
        ok = lib.AddShingle("a", "regular.s3d", 0, kShingle) && lib.AddShingle("a", "regular2.s3d", 0, kShingle) &&
             lib.AddShingle("a", "left.s3d", 1, kShingle) && lib.AddShingle("a", "barge.s3d", 8, kShingle) &&
             lib.AddShingle("a", "top.s3d", 3, V3(0.4, 0.3, 0.05)) && lib.AddShingle("a", "c1.s3d", 10, kShingle) &&
             lib.AddShingle("a", "c2.s3d", 10, kShingle) && lib.AddShingle("b", "other.s3d", 0, kShingle);
    }
};

LibOpt* ChoiceOf(S& obj, int view) { return obj.ViewP(view)->OptP(); }
std::string Dir(S& obj, int view) { return LibOptText(*ChoiceOf(obj, view), LibOpt::kDir); }
std::string File(S& obj, int view) { return LibOptText(*ChoiceOf(obj, view), LibOpt::kFile); }

// A view's choice named and its tags dirtied, as a browser does.
void Pick(S& obj, int view, const char* dir, const char* file)
{
    LibOpt& o = *ChoiceOf(obj, view);
    if (dir) {
        SetLibOptText(o, LibOpt::kDir, dir);
        o.TagValueAt(LibOpt::kDir)->Dirty();
    }
    if (file) {
        SetLibOptText(o, LibOpt::kFile, file);
        o.TagValueAt(LibOpt::kFile)->Dirty();
    }
}

void SetOn(S& obj, int tag, bool on)
{
    dynamic_cast<BoolCell*>(obj.TagValueAt(tag)->Value())->ValueM() = on;
    obj.TagValueAt(tag)->Dirty();
}

double& Number(S& obj, int position)
{
    return dynamic_cast<DblCell*>(obj.ParamP()->TagValueAt(position)->Value())->ValueM();
}

int Act(const S& obj) { return obj.TagValueAt(S::kConnectorListAct)->Int(); }
int Connectors(const S& obj) { return obj.ConnectorsP()->Count(); }

// Entries as "folder/name:type".
std::vector<std::string> Entries(const ShinglesPreset& p)
{
    std::vector<std::string> out;
    for (int i = 0; i < p.m_toolList.Count(); ++i) {
        const PFile& f = *p.m_toolList[i];
        out.push_back(std::string(f.folder.Text()) + "/" + f.name.Text() + ":" + std::to_string(int(f.type)));
    }
    return out;
}

ShinglesPreset MakePreset(const std::vector<std::string>& files, int flags = 0, double first = 0)
{
    ShinglesPreset p;
    for (const std::string& f : files) {
        const size_t slash = f.find('/');
        p.m_toolList.Move(new PFile(f.substr(0, slash).c_str(), f.substr(slash + 1).c_str(), LIB_SHINGLE), 4);
    }
    p.m_flags = flags;
    for (int i = 0; i < ShinglesPreset::kValueCount; ++i) p.m_values[i] = first + i;
    return p;
}

// An object made by key on the bench under parent, defaults applied and initialised.
S* MakeObj(ObjectBench& bench, RecWrap* parent = nullptr)
{
    return dynamic_cast<S*>(bench.Make(S::kShortKey, "shingles", parent));
}

std::string ReadAll(const char* path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(ShinglesObj, TagsViewsAndIdentity)
{
    const std::vector<std::string> names = {"SetSuggest",
                                            "UV",
                                            "PresetLib",
                                            "ShingleEnabled",
                                            "ShingleShapeLib",
                                            "LeftShapeLib",
                                            "RightShapeLib",
                                            "LeftRightSwitch",
                                            "LeftEnabled",
                                            "RightEnabled",
                                            "SlopeShapeLib",
                                            "SlopeEndShapeLib",
                                            "SlopeSwitch",
                                            "SlopeEnabled",
                                            "SlopeEndEnabled",
                                            "TopShapeLib",
                                            "TopStartShapeLib",
                                            "TopEndShapeLib",
                                            "TopSwitch",
                                            "TopEnabled",
                                            "TopStartEnabled",
                                            "TopEndEnabled",
                                            "ConnectorShapeLib",
                                            "ConnectorList",
                                            "ConnectorListAct",
                                            "Param",
                                            "Pan"};
    std::unique_ptr<Cell> made(Cell::CreateByKey(S::kShortKey));
    S* obj = dynamic_cast<S*>(made.get());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->BaseShortKey(), PickObj::kShortKey);
    ASSERT_EQ(obj->TagCount(), 27);
    for (int i = 0; i < 27; ++i) EXPECT_EQ(obj->TagValueAt(i)->Name().Text(), names[size_t(i)]) << i;
    obj->AllocTags();
    EXPECT_EQ(obj->TagCount(), 27);
    EXPECT_EQ(S::StatTagFind("Pan"), 26);
    EXPECT_EQ(S::StatTagFind("PresetLib"), 2);

    // Each view: its choice's library type and its sub-type pair, also after the defaults.
    struct View {
        int tag, type, sub, sub2;
    } const views[] = {{S::kPresetLib, 10, -1, -1},    {S::kShingleShapeLib, 7, 0, -1},
                       {S::kLeftShapeLib, 7, 1, 8},    {S::kRightShapeLib, 7, 2, 9},
                       {S::kSlopeShapeLib, 7, 6, -1},  {S::kSlopeEndShapeLib, 7, 7, -1},
                       {S::kTopShapeLib, 7, 3, -1},    {S::kTopStartShapeLib, 7, 4, -1},
                       {S::kTopEndShapeLib, 7, 5, -1}, {S::kConnectorShapeLib, 7, 10, -1}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const View& v : views) {
            LibTypeView* view = obj->ViewP(v.tag);
            ASSERT_NE(view, nullptr) << v.tag;
            EXPECT_EQ(LibOptType(*view->OptP()), v.type) << v.tag;
            EXPECT_EQ(view->SubType(), v.sub) << v.tag;
            EXPECT_EQ(view->SubType2(), v.sub2) << v.tag;
        }
        obj->ConnectorsP()->m_cont.Move(new LibOpt(7, DynamicString<char>("a"), DynamicString<char>("c.s3d")), 4);
        obj->DefaultTags();
    }
    for (const S::Slot& s : S::kSlots) EXPECT_FALSE(obj->IsOn(s.enabled));
    EXPECT_EQ(Connectors(*obj), 0);
    EXPECT_TRUE(obj->m_presetModified);
    EXPECT_STREQ(obj->StartNote(), "Create Shingles");
    EXPECT_FALSE(obj->IsTool());
    EXPECT_TRUE(obj->IsLinkMe());
    EXPECT_EQ(S::kTolerance, 1.5873015873015873e-6);

    // The building frame: LightWave's of the other handedness, the identity elsewhere.
    TestSysIO& io = TheTestSysIO();
    const SysIO::e_HostBuild old = io.hostBuild;
    struct Frame {
        SysIO::e_HostBuild host;
        V3 x, y, z;
    } const frames[] = {{SysIO::HostBuild_LightWave, V3(-1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)},
                        {SysIO::HostBuild_Cinema4D, V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)},
                        {SysIO::HostBuild_Max, V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)}};
    for (const Frame& f : frames) {
        io.hostBuild = f.host;
        const CSys<double> cs = S::BuildFrame();
        EXPECT_TRUE(cs.I == f.x && cs.J == f.y && cs.K == f.z && cs.origin == V3(0, 0, 0)) << int(f.host);
    }
    io.hostBuild = old;
}

TEST(ShinglesPresetCell, FlagsAndNumbersBothWays)
{
    ShinglesPresetCell cell;
    ASSERT_EQ(cell.TagCount(), 16);
    EXPECT_EQ(ShinglesPresetCell::StatTagFind("InnerOffset"), 15);
    struct Case {
        bool scaling, fix;
        int flags;
    } const cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
    for (const Case& c : cases) {
        dynamic_cast<BoolCell*>(cell.TagValueAt(ShinglesPresetCell::kScaling)->Value())->ValueM() = c.scaling;
        dynamic_cast<BoolCell*>(cell.TagValueAt(ShinglesPresetCell::kOverlayYFix)->Value())->ValueM() = c.fix;
        ShinglesPreset p;
        cell.Export(p);
        EXPECT_EQ(p.m_flags, c.flags);
        ShinglesPresetCell back;
        back.Refresh();
        back.Import(p);
        EXPECT_EQ(back.Flag(ShinglesPresetCell::kScaling), c.scaling);
        EXPECT_EQ(back.Flag(ShinglesPresetCell::kOverlayYFix), c.fix);
        EXPECT_TRUE(back.TagValueAt(ShinglesPresetCell::kInnerOffset)->IsDirty());
    }
    ShinglesPreset p = MakePreset({}, 3, 0.25);
    cell.Import(p);
    EXPECT_EQ(cell.Number(ShinglesPresetCell::kOverlayX), 0.25);
    EXPECT_EQ(cell.Number(ShinglesPresetCell::kDriftX), 1.25);
    EXPECT_EQ(cell.Number(ShinglesPresetCell::kInnerOffset), 13.25);
    cell.DefaultTags();
    for (int t = ShinglesPresetCell::kOverlayX; t <= ShinglesPresetCell::kInnerOffset; ++t)
        EXPECT_EQ(cell.Number(t), 0.0) << t;
    EXPECT_FALSE(cell.Flag(ShinglesPresetCell::kScaling));
}

// A reference on the real library: the lookup sets both indices and the three handles, and a copy
// holds one more of each.
TEST(LibOpt, TheLibrarysLookupAndACopyOfIt)
{
    Library library;
    ASSERT_TRUE(library.ok);
    LibOpt opt(7, DynamicString<char>("b"), DynamicString<char>("other.s3d"));
    g_lib->RefreshLibView(opt, -1, -1, true, true);
    EXPECT_STREQ(opt.FileName(), "other.s3d");
    EXPECT_EQ(opt.m_dirIndex, 1);  // "a", "b"
    EXPECT_EQ(opt.m_fileIndex, 0);
    ASSERT_TRUE(opt.m_typeDir.IsBound() && opt.m_dir.IsBound() && opt.m_file.IsBound());
    const int counts[3] = {opt.m_typeDir.Count(), opt.m_dir.Count(), opt.m_file.Count()};
    {
        std::unique_ptr<LibOpt> copy(opt.Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(*copy == opt);
        EXPECT_EQ(copy->m_dirIndex, 1);
        EXPECT_EQ(copy->m_file.Obj(), opt.m_file.Obj());
        EXPECT_EQ(opt.m_typeDir.Count(), counts[0] + 1);
        EXPECT_EQ(opt.m_dir.Count(), counts[1] + 1);
        EXPECT_EQ(opt.m_file.Count(), counts[2] + 1);
    }
    EXPECT_EQ(opt.m_file.Count(), counts[2]);
    // A name the folder does not hold: the file index falls back to -1.
    SetLibOptText(opt, LibOpt::kFile, "gone.s3d");
    EXPECT_FALSE(g_lib->FindFileItem(opt, -1, -1));
    EXPECT_EQ(opt.m_fileIndex, -1);
}

TEST(ShinglesObj, ExportOrderTypesAndNullConnectors)
{
    Library library;
    ASSERT_TRUE(library.ok);
    S obj;
    Pick(obj, S::kShingleShapeLib, "a", "regular.s3d");
    Pick(obj, S::kTopShapeLib, "a", "top.s3d");
    Pick(obj, S::kLeftShapeLib, "a", "left.s3d");  // off: not listed
    SetOn(obj, S::kShingleEnabled, true);
    SetOn(obj, S::kTopEnabled, true);
    Pick(obj, S::kConnectorShapeLib, "a", "c1.s3d");
    obj.AddConnector();
    Pick(obj, S::kConnectorShapeLib, "a", "c2.s3d");
    obj.AddConnector();
    // A connector entry left absent by a stored list is skipped.
    obj.ConnectorsP()->m_cont.Move(nullptr, 4);
    *ChoiceOf(obj, S::kConnectorShapeLib)->TagValueAt(LibOpt::kLType)->IntM() = 3;
    dynamic_cast<BoolCell*>(obj.ParamP()->TagValueAt(ShinglesPresetCell::kScaling)->Value())->ValueM() = true;
    Number(obj, ShinglesPresetCell::kOffsetBarge) = 0.125;

    ShinglesPreset p;
    obj.ExportShinglePreset(p);
    EXPECT_EQ(Entries(p), (std::vector<std::string>{"a/regular.s3d:7", "a/top.s3d:7", "a/c1.s3d:7", "a/c2.s3d:7"}));
    EXPECT_EQ(p.m_flags, 1);
    EXPECT_EQ(p.m_values[ShinglesPreset::OffsetBarge], 0.125);

    // An enabled slot whose choice has no library type is written as type 10.
    *ChoiceOf(obj, S::kTopShapeLib)->TagValueAt(LibOpt::kLType)->IntM() = -1;
    obj.ExportShinglePreset(p);
    EXPECT_EQ(Entries(p)[1], "a/top.s3d:10");
}

TEST(ShinglesObj, ImportFillsSlotsByKind)
{
    Library library;
    ASSERT_TRUE(library.ok);
    S obj;
    Pick(obj, S::kConnectorShapeLib, "a", "c1.s3d");
    obj.AddConnector();
    SetOn(obj, S::kSlopeEnabled, true);
    *obj.TagValueAt(S::kConnectorListAct)->IntM() = 5;

    // Two regular shapes: the later one stays; kind 8 goes to the left slot; a missing file and a
    // shape of no kind the object knows are left out.
    const ShinglesPreset p =
        MakePreset({"a/regular.s3d", "a/regular2.s3d", "a/barge.s3d", "a/missing.s3d", "a/c2.s3d"}, 2, 1);
    obj.ImportShinglePreset(&p);
    EXPECT_TRUE(obj.IsOn(S::kShingleEnabled));
    EXPECT_EQ(File(obj, S::kShingleShapeLib), "regular2.s3d");
    EXPECT_TRUE(obj.IsOn(S::kLeftEnabled));
    EXPECT_EQ(File(obj, S::kLeftShapeLib), "barge.s3d");
    for (int off : {S::kRightEnabled, S::kSlopeEnabled, S::kSlopeEndEnabled, S::kTopEnabled, S::kTopStartEnabled,
                    S::kTopEndEnabled})
        EXPECT_FALSE(obj.IsOn(off)) << off;
    // The list was emptied first: c2 alone, selected.
    ASSERT_EQ(Connectors(obj), 1);
    EXPECT_STREQ(obj.ConnectorsP()->Name(0), "c2.s3d");
    EXPECT_EQ(File(obj, S::kConnectorShapeLib), "c2.s3d");
    EXPECT_EQ(Act(obj), 0);
    EXPECT_TRUE(obj.ParamP()->Flag(ShinglesPresetCell::kOverlayYFix));
    EXPECT_FALSE(obj.ParamP()->Flag(ShinglesPresetCell::kScaling));
    EXPECT_EQ(Number(obj, ShinglesPresetCell::kInnerOffset), 14.0);

    // The barge shape in the left slot builds as the barge-left shingle; the left end stays empty.
    RoofShapes shapes(obj);
    ASSERT_NE(shapes.bargeLeft, nullptr);
    EXPECT_EQ(shapes.bargeLeft->m_variant, 8);
    EXPECT_EQ(shapes.left, nullptr);
    ASSERT_NE(shapes.regular, nullptr);
    EXPECT_EQ(shapes.connectors.m_count, 1);
}

TEST(ShinglesObj, ExportThenImportRestoresTheSetting)
{
    Library library;
    ASSERT_TRUE(library.ok);
    S obj;
    Pick(obj, S::kShingleShapeLib, "b", "other.s3d");
    Pick(obj, S::kLeftShapeLib, "a", "left.s3d");
    Pick(obj, S::kTopShapeLib, "a", "top.s3d");
    for (int on : {S::kShingleEnabled, S::kLeftEnabled, S::kTopEnabled}) SetOn(obj, on, true);
    for (const char* c : {"c2.s3d", "c1.s3d", "c2.s3d"}) {
        Pick(obj, S::kConnectorShapeLib, "a", c);
        obj.AddConnector();
    }
    dynamic_cast<BoolCell*>(obj.ParamP()->TagValueAt(ShinglesPresetCell::kOverlayYFix)->Value())->ValueM() = true;
    for (int t = ShinglesPresetCell::kOverlayX; t <= ShinglesPresetCell::kInnerOffset; ++t)
        Number(obj, t) = 0.01 * (t + 1);
    ShinglesPreset p;
    obj.ExportShinglePreset(p);

    S back;
    back.ImportShinglePreset(&p);
    for (const S::Slot& s : S::kSlots) {
        EXPECT_EQ(back.IsOn(s.enabled), obj.IsOn(s.enabled)) << s.enabled;
        if (obj.IsOn(s.enabled)) {
            EXPECT_EQ(Dir(back, s.view), Dir(obj, s.view)) << s.view;
            EXPECT_EQ(File(back, s.view), File(obj, s.view)) << s.view;
        }
    }
    ASSERT_EQ(Connectors(back), 3);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(back.ConnectorsP()->Name(i), obj.ConnectorsP()->Name(i)) << i;
    EXPECT_TRUE(*back.ParamP() == *obj.ParamP());
    EXPECT_TRUE(back.ParamP()->Flag(ShinglesPresetCell::kOverlayYFix));
    EXPECT_EQ(Number(back, ShinglesPresetCell::kInnerOffset), 0.16);

    // A new preset: every slot off, no connectors, the numbers back to zero, the choices kept.
    back.m_presetModified = false;
    back.NewPreset();
    for (const S::Slot& s : S::kSlots) EXPECT_FALSE(back.IsOn(s.enabled));
    EXPECT_EQ(Connectors(back), 0);
    EXPECT_EQ(Number(back, ShinglesPresetCell::kInnerOffset), 0.0);
    EXPECT_EQ(File(back, S::kShingleShapeLib), "other.s3d");
    EXPECT_EQ(File(back, S::kTopShapeLib), "top.s3d");
    EXPECT_TRUE(back.m_presetModified);
}

TEST(ShinglesObj, ConnectorEdits)
{
    Library library;
    ASSERT_TRUE(library.ok);
    S obj;
    obj.AddConnector();  // no file chosen
    EXPECT_EQ(Connectors(obj), 0);
    EXPECT_EQ(Act(obj), 0);
    Pick(obj, S::kConnectorShapeLib, "a", "c1.s3d");
    obj.Processing(ShinglesObj_AddConnector());
    Pick(obj, S::kConnectorShapeLib, "a", "c2.s3d");
    obj.Processing(ShinglesObj_AddConnector());
    ASSERT_EQ(Connectors(obj), 2);
    EXPECT_EQ(Act(obj), 1);

    // Outside the list nothing is removed.
    for (int bad : {-1, 2, 7}) {
        *obj.TagValueAt(S::kConnectorListAct)->IntM() = bad;
        obj.Processing(ShinglesObj_DeleteConnector());
        EXPECT_EQ(Connectors(obj), 2) << bad;
    }
    *obj.TagValueAt(S::kConnectorListAct)->IntM() = 0;
    obj.DeleteConnector();
    ASSERT_EQ(Connectors(obj), 1);
    EXPECT_STREQ(obj.ConnectorsP()->Name(0), "c2.s3d");
    obj.DeleteConnector();
    EXPECT_EQ(Connectors(obj), 0);
    EXPECT_EQ(Act(obj), 0);
}

TEST(ShingleRoof, RemoveListFileSelectsTheEntryBefore)
{
    TestLibElements elements;
    ShingleRoof roof(elements);
    ShinglesPreset& p = *roof.Preset();
    EXPECT_FALSE(roof.RemoveListFile());
    for (const char* n : {"x.s3d", "y.s3d"}) p.m_toolList.Move(new PFile("a", n, LIB_SHINGLE), 4);
    p.SetListIndex(2);
    EXPECT_FALSE(roof.RemoveListFile());
    EXPECT_EQ(p.m_toolList.Count(), 2);
    p.SetListIndex(0);
    EXPECT_TRUE(roof.RemoveListFile());
    EXPECT_EQ(p.ListIndex(), -1);
    ASSERT_EQ(p.m_toolList.Count(), 1);
    EXPECT_STREQ(p.m_toolList[0]->name.Text(), "y.s3d");
    EXPECT_EQ(roof.m_listShapes.Count(), 1);
}

// The preset state over the bench: the first preset loads, slot folders do not count, slot files
// and numbers do, a picked preset loads, a folder change keeps a modified setting.
TEST(ShinglesObj, PresetModifiedState)
{
    ObjectBench bench;
    Library library;
    ASSERT_TRUE(library.ok);
    ShinglesPreset first = MakePreset({"a/regular.s3d", "a/top.s3d"}, 1, 0);
    ShinglesPreset second = MakePreset({"a/regular2.s3d", "a/c1.s3d"}, 0, 0.5);
    ShinglesPreset third = MakePreset({"a/left.s3d"}, 2, 0.75);
    ASSERT_TRUE(library.lib.AddPreset("p", "first.psr", first) && library.lib.AddPreset("p", "second.psr", second) &&
                library.lib.AddPreset("q", "third.psr", third));
    RecWrap* parent = BuildGableParent(bench);
    ASSERT_NE(parent, nullptr);
    S* obj = MakeObj(bench, parent);
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(bench.Build(*obj));
    // The first preset of the first folder, imported: the flag clear, the node named after it.
    EXPECT_EQ(File(*obj, S::kPresetLib), "first.psr");
    EXPECT_FALSE(obj->m_presetModified);
    EXPECT_TRUE(obj->IsOn(S::kShingleEnabled) && obj->IsOn(S::kTopEnabled));
    EXPECT_EQ(dynamic_cast<RecWrap*>(obj->m_wrap.Obj())->m_name, "first.psr");

    Pick(*obj, S::kShingleShapeLib, "b", nullptr);
    ASSERT_TRUE(bench.Build(*obj));
    EXPECT_EQ(Dir(*obj, S::kShingleShapeLib), "b");
    EXPECT_FALSE(obj->m_presetModified) << "a slot's folder";
    EXPECT_EQ(File(*obj, S::kPresetLib), "first.psr");

    Pick(*obj, S::kShingleShapeLib, nullptr, "regular2.s3d");
    ASSERT_TRUE(bench.Build(*obj));
    EXPECT_TRUE(obj->m_presetModified) << "a slot's file";
    EXPECT_EQ(File(*obj, S::kPresetLib), "");
    // The node keeps its name.
    EXPECT_EQ(dynamic_cast<RecWrap*>(obj->m_wrap.Obj())->m_name, "first.psr");

    Pick(*obj, S::kPresetLib, nullptr, "second.psr");
    ASSERT_TRUE(bench.Build(*obj));
    EXPECT_FALSE(obj->m_presetModified);
    EXPECT_EQ(File(*obj, S::kPresetLib), "second.psr");
    EXPECT_EQ(Connectors(*obj), 1);
    EXPECT_FALSE(obj->IsOn(S::kTopEnabled));
    EXPECT_EQ(Number(*obj, ShinglesPresetCell::kOverlayX), 0.5);

    // Connector edits do not count.
    Pick(*obj, S::kConnectorShapeLib, "a", "c2.s3d");
    obj->AddConnector();
    ASSERT_TRUE(bench.Build(*obj));
    obj->DeleteConnector();
    ASSERT_TRUE(bench.Build(*obj));
    EXPECT_FALSE(obj->m_presetModified);

    // Modified, then another folder: the settings stay and no preset is shown.
    Number(*obj, ShinglesPresetCell::kOverlayX) = 0.3;
    obj->ParamP()->TagValueAt(ShinglesPresetCell::kOverlayX)->Dirty();
    ASSERT_TRUE(bench.Build(*obj));
    EXPECT_TRUE(obj->m_presetModified);
    Pick(*obj, S::kPresetLib, "q", nullptr);
    ASSERT_TRUE(bench.Build(*obj));
    EXPECT_EQ(Dir(*obj, S::kPresetLib), "q");
    EXPECT_EQ(File(*obj, S::kPresetLib), "");
    EXPECT_EQ(Number(*obj, ShinglesPresetCell::kOverlayX), 0.3);
    EXPECT_TRUE(obj->m_presetModified);

    // Unmodified, then another folder: its first preset loads.
    Pick(*obj, S::kPresetLib, "p", "first.psr");
    ASSERT_TRUE(bench.Build(*obj));
    EXPECT_FALSE(obj->m_presetModified);
    Pick(*obj, S::kPresetLib, "q", nullptr);
    ASSERT_TRUE(bench.Build(*obj));
    EXPECT_EQ(File(*obj, S::kPresetLib), "third.psr");
    EXPECT_FALSE(obj->m_presetModified);
    EXPECT_TRUE(obj->IsOn(S::kLeftEnabled));
    EXPECT_EQ(Number(*obj, ShinglesPresetCell::kOverlayX), 0.75);

    // Saving writes the preset under the name asked for and clears the flag; a refused name
    // writes nothing and leaves it.
    obj->NewPreset();
    ASSERT_TRUE(bench.Build(*obj));
    TestSysIO& io = TheTestSysIO();
    io.AddAnswer(true, "../escape");
    obj->Processing(ShinglesObj_SavePreset());
    EXPECT_TRUE(obj->m_presetModified);
    io.AddAnswer(true, "mine");
    obj->Processing(ShinglesObj_SavePreset());
    EXPECT_FALSE(obj->m_presetModified);
    EXPECT_TRUE(std::ifstream(library.lib.root.PathOf(LIB_PRESET, "q", "mine.psr")).good());
    // Folders: a plain name is made, anything that would leave the library is not.
    for (const char* bad : {"..", "x/y", "a\\b", "C:evil", "/abs", ""}) {
        io.AddAnswer(true, bad);
        obj->Processing(ShinglesObj_NewLib());
    }
    io.AddAnswer(true, "made");
    obj->Processing(ShinglesObj_NewLib());
    EXPECT_EQ(Dir(*obj, S::kPresetLib), "made");
    EXPECT_FALSE(std::ifstream(library.lib.root.Root() + "/evil").good());
    io.Reset();
}

// The preset view starts from the options' "ShinglesLibOpt", which then follows the object's choice.
TEST(ShinglesObj, TheOptionsRememberThePreset)
{
    ObjectBench bench;
    Library library;
    ASSERT_TRUE(library.ok);
    ShinglesPreset first = MakePreset({"a/regular.s3d"}), third = MakePreset({"a/left.s3d"});
    ASSERT_TRUE(library.lib.AddPreset("p", "first.psr", first) && library.lib.AddPreset("q", "third.psr", third));
    Tag* option = ObjectBench::TagAt(*g_opt.Obj(), "ShinglesLibOpt");
    ASSERT_NE(option, nullptr);
    LibOpt& remembered = *dynamic_cast<LibOpt*>(option->Value());
    SetLibOptText(remembered, LibOpt::kDir, "q");
    SetLibOptText(remembered, LibOpt::kFile, "third.psr");
    option->Dirty();
    RecWrap* parent = BuildGableParent(bench);
    ASSERT_NE(parent, nullptr);
    S* obj = MakeObj(bench, parent);
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(bench.Build(*obj));
    EXPECT_EQ(Dir(*obj, S::kPresetLib), "q");
    EXPECT_EQ(File(*obj, S::kPresetLib), "third.psr");
    EXPECT_TRUE(obj->IsOn(S::kLeftEnabled));
    EXPECT_FALSE(obj->m_presetModified);
}

// Builds: nothing without a parent or without shapes; a gabled roof object's own output covered
// alike in the Cinema 4D and the LightWave hosts; a roof too large for the builder logs why.
TEST(ShinglesObj, BuildsOverARoofObject)
{
    double volumes[2] = {0, 0};
    int counts[2] = {0, 0};
    const ToolBranch branches[2] = {ToolBranch::Cinema4D, ToolBranch::LightWave};
    for (int b = 0; b < 2; ++b) {
        ObjectBench bench(branches[b]);
        Library library;
        ASSERT_TRUE(library.ok);
        S* lone = MakeObj(bench);
        ASSERT_NE(lone, nullptr);
        Pick(*lone, S::kShingleShapeLib, "a", "regular.s3d");
        SetOn(*lone, S::kShingleEnabled, true);
        ASSERT_TRUE(bench.Build(*lone));
        EXPECT_EQ(lone->m_polys.pols.Count(), 0) << "no parent";
        EXPECT_EQ(dynamic_cast<RecWrap*>(lone->m_wrap.Obj())->m_name, "shingles");

        RecWrap* parent = BuildGableParent(bench);
        ASSERT_NE(parent, nullptr);
        if (branches[b] == ToolBranch::LightWave) {
            // The roof's written layer as LightWave hands it to the objects built on it.
            GObj* roof = parent->GObjM();
            ASSERT_NE(roof, nullptr);
            ASSERT_TRUE(parent->ImportPlatfMeshFromElemOut(roof->m_elem));
            parent->EditMeshM().Reset();
            Elements* in = bench.scene.NewHostElements();
            ASSERT_NE(in, nullptr);
            parent->EditMeshM().m_elem.SetObj(in);
            parent->ExportPlatfMeshToElemIn(*in);
        }
        ASSERT_GT(parent->m_mesh.PolCount(), 0) << b;
        // The 4 x 2 m gable of height 1 as each host winds it.
        EXPECT_NEAR(SignedVolume(parent->m_mesh), b == 0 ? 4.0 : -4.0, 1e-12);
        S* obj = MakeObj(bench, parent);
        ASSERT_NE(obj, nullptr);
        ASSERT_TRUE(bench.Build(*obj));
        EXPECT_EQ(obj->m_polys.pols.Count(), 0) << "a new object has no shapes";
        Pick(*obj, S::kShingleShapeLib, "a", "regular.s3d");
        SetOn(*obj, S::kShingleEnabled, true);
        ASSERT_TRUE(bench.Build(*obj));
        const MeshReport r = CheckMesh(ObjectBench::Mesh(*obj));
        EXPECT_TRUE(r.finite) << b;
        EXPECT_TRUE(r.Closed()) << b << ": " << r.Text();
        volumes[b] = r.volume;
        counts[b] = obj->m_polys.pols.Count();
    }
    // The same shingles in both hosts, each wound as its host winds a mesh: outward in Cinema 4D,
    // the other way round in LightWave, as the roof it lies on.
    EXPECT_GT(counts[0], 0);
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_GT(volumes[0], 0.0);
    EXPECT_NEAR(volumes[1], -volumes[0], 1e-9);
}

TEST(ShinglesObj, ARoofOfTooManyPolygonsBuildsNothingAndSaysWhy)
{
    ObjectBench bench;
    Library library;
    ASSERT_TRUE(library.ok);
    RecWrap* parent = BuildGableParent(bench);
    ASSERT_NE(parent, nullptr);
    // The parent's mesh grown past the builder's limit with small triangles far away.
    FakeElements& m = parent->m_mesh;
    for (int i = 0; m.PolCount() <= ShingleRoof::kMaxRoofPolygons; ++i) {
        const int a = m.AddPnt(V3(100 + i, 0, 0)), b = m.AddPnt(V3(100 + i, 0.5, 0)), c = m.AddPnt(V3(100 + i, 0, 0.5));
        m.AddElem({a, b, c}, FakeElements::Face);
    }
    parent->EditMeshM().Reset();
    S* obj = MakeObj(bench, parent);
    ASSERT_NE(obj, nullptr);
    Pick(*obj, S::kShingleShapeLib, "a", "regular.s3d");
    SetOn(*obj, S::kShingleEnabled, true);
    ASSERT_TRUE(bench.Build(*obj));
    EXPECT_EQ(obj->m_polys.pols.Count(), 0);
    Path<char> log;
    ASSERT_TRUE(LogDebugPath(log));
    EXPECT_NE(ReadAll(log.Text()).find("more than 4096; no shingles built"), std::string::npos);
}

namespace {

class PresetCorpus : public FuzzCorpusFixture<> {
protected:
    PresetCorpus() : FuzzCorpusFixture("core/library/fuzz/corpus/") {}
};

}  // namespace

// Writes PresetFileFuzz's seeds exported by the object when KALDO_FUZZ_CORPUS names the source tree
// (skipped otherwise): a new object's preset, and one with three slots, two connectors and every
// number set; each whole, cut and with a flipped bit.
TEST_F(PresetCorpus, ExportedShinglePresets)
{
    Library library;
    ASSERT_TRUE(library.ok);
    S empty, full;
    Pick(full, S::kShingleShapeLib, "a", "regular.s3d");
    Pick(full, S::kLeftShapeLib, "a", "barge.s3d");
    Pick(full, S::kTopShapeLib, "a", "top.s3d");
    for (int on : {S::kShingleEnabled, S::kLeftEnabled, S::kTopEnabled}) SetOn(full, on, true);
    for (const char* c : {"c1.s3d", "c2.s3d"}) {
        Pick(full, S::kConnectorShapeLib, "a", c);
        full.AddConnector();
    }
    dynamic_cast<BoolCell*>(full.ParamP()->TagValueAt(ShinglesPresetCell::kScaling)->Value())->ValueM() = true;
    for (int t = ShinglesPresetCell::kOverlayX; t <= ShinglesPresetCell::kInnerOffset; ++t)
        Number(full, t) = 0.05 * (t - 1);
    const struct {
        const char* name;
        S* obj;
    } seeds[] = {{"exported-empty", &empty}, {"exported-full", &full}};
    for (const auto& s : seeds) {
        ShinglesPreset p;
        s.obj->ExportShinglePreset(p);
        const std::string path = library.lib.root.PathOf(LIB_PRESET, "", std::string(s.name) + ".psr");
        ASSERT_TRUE(p.SaveFile(path.c_str()));
        std::ifstream in(path, std::ios::binary);
        const SeedBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        WriteWithDamage("PresetFileFuzz", s.name, bytes, 0);
    }
}
