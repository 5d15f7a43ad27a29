// Fuzz target: containers and dialog answers of any kind and value imported into a panel holding
// one row of every choice, group and value kind (index tabs, preset buttons on an angle, a combo,
// a folding group on a BoolCell, a horizontal group of a check box on an IntCell and an integer,
// two vectors, a text and a path): entries of the wrong type, huge and negative indices, numbers
// that are not finite, bytes that are not UTF-8, texts of characters that have no UTF-8 form,
// events for any id. Nothing traps; every cell holds a value its row can show; an export then an
// import (container, then dialog) changes no cell.
//
// Then the same records as container entries of any type and value at the rows of a wall's,
// floor's, stair's, roof's, shingles', sphere's, cylinder's or arc section's own panel (the first
// byte picks the object; the automatic roof on a box, the extended roof on an automatic roof; the
// shingles' connector index and switches among them): every number row's cell ends within its
// row's limits, the shingles' connector index names an entry or none and no entry goes, and the
// object builds a closed mesh or nothing (an automatic roof stopped by its cycle limit keeps the
// slopes it reached).
//
// Input: records of 12 bytes: an operation, a row, an id offset, a value type and 8 payload bytes
// (an int32, a double, 8 text bytes or two characters); a cut record ends.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SObject.h"
#include "core/foundation/TextEncoding.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"
#include "core/gx/panel/PanIntControl.h"
#include "core/library/host/ShinglesObj.h"
#include "core/objects/LibOpt.h"
#include "core/objects/host/AutoRoofObj.h"
#include "hosts/c4d/C4dEnumControl.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dValueControls.h"
#include "hosts/c4d/C4dWrap.h"
#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dModeling.h"
#include "standins/c4d/C4dTool.h"
#include "testing/host/TestSysIO.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

constexpr double kDeg = 0.017453292519943295;
constexpr int kPresetCount = 4, kTabCount = 3, kComboCount = 2, kIntMin = 1, kIntMax = 10;
const double kPresets[kPresetCount] = {90 * kDeg, 45 * kDeg, 30 * kDeg, 10 * kDeg};
enum Tags { kIndex, kAngle, kCombo, kOpen, kCount, kInt, kVec3, kVec4, kText, kPath };

class FuzzPanel : public C4dNumPanel {
public:
    explicit FuzzPanel(HCell& root) : C4dNumPanel(Crc64OfName("C4dControlValueFuzz"))
    {
        Put(new C4dGroupControl(-1, TagPath(), false, "Group", true), root, kOpen);
        Put(new C4dEnumControl(-1, TagPath(), e_EnumControlType_List, PanStrItems{"A", "Z\xC3\xBCrich", "C"}, "Tabs",
                               ConditionWrapper()),
            root, kIndex);
        const PanStrValItems<double, AngleCell> presets(8, "90", kPresets[0], "45", kPresets[1], "30", kPresets[2],
                                                        "10", kPresets[3]);
        Put(new C4dEnumControl(-1, TagPath(), e_EnumControlType_Buttons, presets, "Snap", ConditionWrapper()), root,
            kAngle);
        Put(new C4dComboControl(-1, TagPath(), PanStrItems{"x", "y"}, "Combo", ConditionWrapper()), root, kCombo);
        BeginHGroup();
        Put(new C4dBoolControl(-1, TagPath(), "On", ConditionWrapper()), root, kCount);
        IntParamCell range;
        range.IniRatio(1, kIntMin, kIntMax);
        Put(new C4dIntControl(-1, TagPath(), range, "Int", ConditionWrapper()), root, kInt);
        EndHGroup();
        Put(new C4dDblVec3Control(-1, TagPath(), Cell::kShortKey, "P", ConditionWrapper()), root, kVec3);
        Put(new C4dDblVec4Control(-1, TagPath(), Cell::kShortKey, "Q", ConditionWrapper()), root, kVec4);
        Put(new C4dStringControl(-1, TagPath(), "Text", ConditionWrapper()), root, kText);
        Put(new C4dStringControl(-1, TagPath(), "Path", ConditionWrapper()), root, kPath);
        PreprocessIDs();
    }
    void Put(C4dControl* row, HCell& root, int tag)
    {
        AddToCurrentParent(row);
        row->SetPanel(*this);
        row->IniExTag(root, *root.TagAt(tag));
        m_rows[m_count++] = row;
    }
    // The rows in order (the group's and the horizontal group's children included).
    C4dControl* m_rows[12] = {};
    int m_count = 0;
};

template <class C>
C& Value(HCell& root, int tag)
{
    return *static_cast<C*>(root.TagValueAt(tag)->Value());
}

bool IsUtf8(const char* text)
{
    const std::size_t n = std::strlen(text);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        std::uint32_t v = 0;
        const std::size_t step = Utf8DecodeOne(s, n, i, v);
        if (step == 0) return false;
        i += step;
    }
    return true;
}

// Every cell as its row can show it, as one text (doubles by their bits).
std::string Snapshot(HCell& root)
{
    const int index = Value<IntCell>(root, kIndex).Int();
    Check(index >= -1 && index < kTabCount);
    const double angle = Value<AngleCell>(root, kAngle).Value();
    bool preset = false;
    for (double p : kPresets) preset = preset || angle == p;
    Check(preset);
    const int combo = Value<IntCell>(root, kCombo).Int();
    Check(combo >= -1 && combo < kComboCount);
    const int count = Value<IntCell>(root, kCount).Int();
    Check(count == 0 || count == 1);
    const int whole = Value<IntCell>(root, kInt).Int();
    Check(whole >= kIntMin && whole <= kIntMax);
    const Vec3<double> v3 = Value<Vec3DCell>(root, kVec3).Value();
    const Vec4<double> v4 = Value<Vec4DCell>(root, kVec4).Value();
    const double reals[7] = {v3.x, v3.y, v3.z, v4.x, v4.y, v4.z, v4.w};
    for (double r : reals) Check(std::isfinite(r));
    const char* text = Value<StringCell>(root, kText).Text();
    const char* path = Value<PathCell>(root, kPath).Value().Text();
    Check(IsUtf8(text) && IsUtf8(path));
    std::string s = std::to_string(index) + " " + std::to_string(combo) + " " + std::to_string(count) + " " +
                    std::to_string(whole) + " " + std::to_string(Value<BoolCell>(root, kOpen).Value());
    s.append(reinterpret_cast<const char*>(&angle), sizeof angle);
    s.append(reinterpret_cast<const char*>(reals), sizeof reals);
    return s + "|" + text + "|" + path;
}

// The plug-in started once in a temporary home, kept for the whole run.
struct Session {
    TempHome home;
    C4dHost host;
    Session() { Check(PluginStart()); }
};
Session* g_session = nullptr;

// The wall, the floor, the four stairs, the five roofs, the shingles, the sphere, the cylinder and
// the arc section.
constexpr Int32 kObjectIds[] = {1037411, 1037415, 1037422, 1037419, 1037421, 1037420, 1037417, 1037416,
                                1037418, 1039940, 1040089, 1038921, 1037408, 1037407, 1037409};
constexpr Int32 kBoxId = 1037406, kAutoRoofId = 1039940, kExtendRoofId = 1040089;
constexpr std::size_t kObjectCount = sizeof kObjectIds / sizeof kObjectIds[0];

bool BuildsClosedOrNothing(BaseObject* cache)
{
    for (BaseObject* o = cache; o; o = o->GetNext()) {
        if (auto* poly = dynamic_cast<PolygonObject*>(o)) {
            if (poly->GetPolygonCount() > 0 && !PolygonObjectClosed(*poly, nullptr)) return false;
        }
        if (!BuildsClosedOrNothing(o->GetDown())) return false;
    }
    return true;
}

void ObjectPanelStage(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return;
    if (!g_session) g_session = new Session();
    g_session->host.MakeCurrent();
    BaseDocument* doc = GetActiveDocument();
    Check(doc != nullptr);
    const Int32 type = kObjectIds[data[0] % kObjectCount];
    // The picked roofs on their parents: a box, and an automatic roof on it.
    BaseObject* top = nullptr;
    BaseObject* parent = nullptr;
    for (Int32 under : {kBoxId, kAutoRoofId}) {
        if (type != kAutoRoofId && type != kExtendRoofId) break;
        if (under == kAutoRoofId && type == kAutoRoofId) break;
        BaseObject* o = BaseObject::Alloc(under);
        doc->InsertObject(o, parent, nullptr);
        C4dWrap::BridgeOf(o)->InitGObj(o);
        if (!top) top = o;
        parent = o;
    }
    BaseObject* op = BaseObject::Alloc(type);
    doc->InsertObject(op, parent, nullptr);
    if (!top) top = op;
    C4dObject* bridge = C4dWrap::BridgeOf(op);
    Check(bridge != nullptr);
    bridge->InitGObj(op);
    auto* panel = dynamic_cast<C4dNumPanel*>(bridge->PanelM());
    Check(panel != nullptr);
    std::vector<C4dControl*> rows;
    for (int i = 0; i < panel->ChildCount(); ++i) {
        HCell* top = panel->ChildAt(i);
        for (int k = -1; k < top->ChildCount(); ++k)
            if (auto* row = dynamic_cast<C4dControl*>(k < 0 ? top : top->ChildAt(k)); row && row->ItemId() >= 0)
                rows.push_back(row);
    }
    Check(!rows.empty());
    auto* shingles = dynamic_cast<ShinglesObj*>(&bridge->GObjM());
    const int connectors = shingles && shingles->ConnectorsP() ? shingles->ConnectorsP()->Count() : 0;
    BaseContainer* bc = op->GetDataInstance();
    for (std::size_t at = 1; at + 12 <= size; at += 12) {
        const std::uint8_t* r = data + at;
        const Int32 id = Int32(rows[r[1] % rows.size()]->ItemId()) + r[2] % 4;
        Int32 i = 0;
        double d = 0;
        std::memcpy(&i, r + 4, sizeof i);
        std::memcpy(&d, r + 4, sizeof d);
        switch (r[3] % 4) {
            case 0:
                bc->SetInt32(id, i);
                break;
            case 1:
                bc->SetFloat(id, d);
                break;
            case 2:
                bc->SetBool(id, i & 1);
                break;
            default:
                bc->SetString(id, String(std::string(reinterpret_cast<const char*>(r + 4), 8).c_str()));
        }
    }
    panel->ImportFromPanel(bc);
    panel->ExportToPanel(bc);
    for (C4dControl* row : rows) {
        if (const auto* real = dynamic_cast<const PanDblControl*>(row)) {
            const double v = bc->GetFloat(row->ItemId());
            Check(v >= real->Minimum() && v <= real->Maximum());
        } else if (const auto* whole = dynamic_cast<const PanIntControl*>(row)) {
            const Int32 v = bc->GetInt32(row->ItemId());
            Check(v >= whole->Minimum() && v <= whole->Maximum());
        }
    }
    if (shingles) {
        Check(shingles->ConnectorsP() && shingles->ConnectorsP()->Count() == connectors);
        const int act = shingles->TagValueAt(ShinglesObj::kConnectorListAct)->Int();
        Check(act >= -1 && act < connectors);
        // Each switch's live rows are those of the case its value names (or stay as they were).
        for (int i = 0; i < panel->ChildCount(); ++i) {
            const auto* sw = dynamic_cast<const ObjPanelSwitch*>(panel->ChildAt(i));
            if (!sw) continue;
            const auto* cell = dynamic_cast<const IntCell*>(sw->ConnectorC().ValueP());
            const int value = cell ? cell->Int() : -1;
            if (value < 0 || value >= sw->CaseCount()) continue;
            for (int k = 0; const ObjPanelControl* row = sw->CaseAt(value)->ControlAt(k); ++k)
                Check(static_cast<const ObjPanelControl*>(panel->ChildAt(sw->PanelChildI() + k))->ItemId() ==
                      row->ItemId());
        }
    }
    // The parents built first, from the top.
    for (BaseObject* p = top; p && p != op; p = p->GetDown()) g_session->host.BuildCache(p);
    BaseObject* built = g_session->host.BuildCache(op);
    // An automatic roof stopped by its "Max. Cycles" keeps the slopes it reached.
    const auto* automatic = dynamic_cast<const AutoRoofObj*>(bridge->GObjP());
    Check(BuildsClosedOrNothing(built) || (automatic && automatic->m_built.limitReached));
    top->Remove();
    BaseObject::Free(top);
}

void GiveDialog(FuzzPanel& panel, SubDialog* dialog)
{
    for (int i = 0; i < panel.ChildCount(); ++i)
        if (C4dControl* c = dynamic_cast<C4dControl*>(panel.ChildAt(i))) c->IniDlg(dialog);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    C4dNumPanel::ResetGroupIdCounterForTest();
    SObject<HCell> owner(new HCell());
    HCell& root = *owner.Obj();
    root.AddValueTag("Index", new IntCell(1));
    root.AddValueTag("Angle", new AngleCell(45 * kDeg));
    root.AddValueTag("Combo", new IntCell(0));
    root.AddValueTag("Open", new BoolCell(false));
    root.AddValueTag("Count", new IntCell(1));
    root.AddValueTag("Int", new IntCell(3));
    root.AddValueTag("Vec3", new Vec3DCell(Vec3<double>(1, 2, 3)));
    root.AddValueTag("Vec4", new Vec4DCell(Vec4<double>(1, 2, 3, 4)));
    root.AddValueTag("Text", new StringCell("abc"));
    root.AddValueTag("Path", new PathCell(Path<char>(DynamicString<char>("/tmp/x"))));
    {
        FuzzPanel panel(root);
        SubDialog dialog;
        bool laidOut = false;
        BaseContainer bc;
        for (std::size_t at = 0; at + 12 <= size; at += 12) {
            const std::uint8_t* r = data + at;
            const C4dControl* row = panel.m_rows[r[1] % panel.m_count];
            const Int32 id = r[2] == 255 ? -1 : Int32(row->ItemId()) + r[2] % 8;
            Int32 i = 0;
            double d = 0;
            std::memcpy(&i, r + 4, sizeof i);
            std::memcpy(&d, r + 4, sizeof d);
            const std::string bytes(reinterpret_cast<const char*>(r + 4), 8);
            std::uint32_t c[2];
            std::memcpy(c, r + 4, sizeof c);
            const String text = r[3] % 6 == 5 ? String::FromCharacters(std::u32string{char32_t(c[0]), char32_t(c[1])})
                                              : String(bytes.c_str());
            const bool dialogOp = r[0] % 6 >= 2 && r[0] % 6 <= 4;
            if (dialogOp && !laidOut) {
                panel.BeginEditUtil(dialog);
                laidOut = true;
            } else if (!dialogOp && laidOut) {
                GiveDialog(panel, nullptr);
                laidOut = false;
            }
            switch (r[0] % 6) {
                case 0:  // a container entry of any type
                    switch (r[3] % 6) {
                        case 0:
                            bc.SetInt32(id, i);
                            break;
                        case 1:
                            bc.SetFloat(id, d);
                            break;
                        case 2:
                            bc.SetBool(id, i & 1);
                            break;
                        case 3:
                            bc.SetContainer(id, BaseContainer(i));
                            break;
                        default:
                            bc.SetString(id, text);
                    }
                    break;
                case 1: {  // the panel reads the container, or one event
                    if (r[3] & 1) {
                        panel.ImportFromPanel(&bc);
                    } else {
                        C4dObjPanelEvent e(r[3] & 2 ? 2 : 1, id, &bc);
                        panel.ProcessPanelEvent(e);
                    }
                    break;
                }
                case 2:  // a gadget's answer
                    switch (r[3] % 6) {
                        case 0:
                            dialog.SetInt32(id, i);
                            break;
                        case 1:
                            dialog.SetFloat(id, d, 0, 0, 0, 0, 0, 0, false, false);
                            break;
                        case 2:
                            dialog.SetBool(id, i & 1, false);
                            break;
                        case 3:
                            for (const auto& gui : dialog.CustomGuis()) gui->Select(i % 5, r[3] & 8);
                            break;
                        default:
                            dialog.SetString(id, text);
                    }
                    break;
                case 3: {  // a command of the dialog, or every row read
                    if (r[3] & 1) {
                        panel.ImportFromPanel(nullptr);
                    } else {
                        C4dObjPanelEvent e(r[3] & 2 ? 2 : 1, id, nullptr);
                        panel.ProcessPanelEvent(e);
                    }
                    break;
                }
                case 4:
                    panel.ExportToPanel(nullptr);
                    break;
                default:
                    panel.ExportToPanel(&bc);
            }
            Snapshot(root);
        }

        // Container: an export, then an import, changes nothing.
        GiveDialog(panel, nullptr);
        BaseContainer out;
        panel.ExportToPanel(&out);
        const std::string before = Snapshot(root);
        panel.ImportFromPanel(&out);
        Check(Snapshot(root) == before);
        // The same through a dialog.
        SubDialog fresh;
        panel.BeginEditUtil(fresh);
        panel.ExportToPanel(nullptr);
        const std::string shown = Snapshot(root);
        panel.ImportFromPanel(nullptr);
        Check(Snapshot(root) == shown);
    }
    ObjectPanelStage(data, size);
    return 0;
}
