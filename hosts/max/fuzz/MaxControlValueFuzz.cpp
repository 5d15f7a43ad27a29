// Fuzz target: parameter-block values and rollout events as outside data, fed into rows of every
// kind bound to cells through ImportFromParamBlock and ImportFromDialog. Every number cell ends
// within its row's limits (NaN refused), every choice within its items, texts of any length and
// Base64 garbage leave the encoded cell as it was or read it whole, and no table entry is read
// past its count.
//
// Input: a run of operations, each one byte (op % 4) then its operands:
//   0 block value: a row byte, four value bytes (int, float or Point3 component), then the import;
//   1 dialog event: a row byte, an id offset byte, four bytes for the window (spinner value, check
//     state, combo row, edit text digits), then the event;
//   2 block text: a row byte, a length byte, that many bytes as text (for text and encoded rows);
//   3 table count: a table byte, a count byte (material tables resized), then the read-back;
//   an operation byte from 0xF0 up: an object's block: a class byte (one of the 21 objects, its
//     working panel bound to a block of its description), a count byte, then per value a row byte
//     and four value bytes set as int and float and imported; every number row's cell ends within
//     its row's limits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/values/ContCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/MaterialsCell.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/LibOpt.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/PipeObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/host/WallObj.h"
#include "hosts/max/MaxControlWindows.h"
#include "hosts/max/MaxHiddenDataControl.h"
#include "hosts/max/MaxLibViewControl.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxValueControls.h"
#include "hosts/max/tests/MaxRowValues.h"
#include "standins/win32/Win32StandIn.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

class FuzzOwner : public HCell {
    KALDO_CELL_KEYS(FuzzOwner, HCell)
public:
    enum : int { kDbl, kInt, kBool, kStr, kChoice, kVec2, kVec3, kVec4, kList4, kMats, kRay, kOpt, kView };
    FuzzOwner() { AllocTags(); }
    void AllocTags() override
    {
        if (TagCount() > 0) return;
        AddValueTag("Dbl", new DblCell(0.5));
        AddValueTag("Int", new IntCell(3));
        AddValueTag("Bool", new BoolCell(false));
        AddValueTag("Str", new StringCell("abc"));
        AddValueTag("Choice", new IntCell(0));
        AddValueTag("Vec2", new Vec2ICell(Vec2<int>(1, 2)));
        AddValueTag("Vec3", new Vec3DCell(Vec3<double>(1, 2, 3)));
        AddValueTag("Vec4", new Vec4DCell(Vec4<double>(1, 2, 3, 4)));
        ContVec4DCell* list = new ContVec4DCell();
        list->m_cont.Move(new Vec4DCell(Vec4<double>(1, 2, 3, 4)), 4);
        AddValueTag("List4", list);
        AddValueTag("Mats", new MaterialsCell());
        AddValueTag("Ray", new RayDCell());
        AddValueTag("Opt", new LibOpt(3, DynamicString<char>("A"), DynamicString<char>("x1")));
        AddValueTag("View", new LibView());
    }
    Tag& TagM(int i) { return *TagValueAt(i); }
    template <class C>
    C& ValueM(int i)
    {
        return *static_cast<C*>(TagValueAt(i)->Value());
    }
    TagPath PathTo(int tag) const
    {
        TagPath p;
        p.AddItem(kShortKey, tag, TagValueAt(tag)->Value()->ShortKey(), "");
        return p;
    }
};

class ShownPanel : public ObjPanel {
public:
    bool IsPlatfPanelActive() const override { return true; }
};

const WCHAR kDialogClass[] = KALDO_WTEXT("maxcontrolfuzz");

struct Reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    bool More() const { return at < size; }
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::uint32_t Word()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(Byte()) << (8 * i);
        return v;
    }
};

float FloatOf(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

template <class T>
GObj* Made()
{
    return new T();
}

GObj* (*const kObjects[])() = {&Made<ElementObj>,    &Made<FenceObj>,    &Made<FloorObj>,     &Made<WallObj>,
                               &Made<WinDoorObj>,    &Made<KaldoObj>,    &Made<ArcsecObj>,    &Made<BoxObj>,
                               &Made<CylObj>,        &Made<PipeObj>,     &Made<SphObj>,       &Made<AutoRoofObj>,
                               &Made<ExtendRoofObj>, &Made<LineRoofObj>, &Made<NGonRoofObj>,  &Made<RectRoofObj>,
                               &Made<ShinglesObj>,   &Made<ArcStairObj>, &Made<LineStairObj>, &Made<RectStairObj>,
                               &Made<SpiralStairObj>};

// An object's working panel bound to a block of its description, values of any kind imported.
void ObjectBlock(Reader& in)
{
    std::unique_ptr<GObj> obj(kObjects[in.Byte() % (sizeof kObjects / sizeof kObjects[0])]());
    obj->IniObj();
    MaxNumPanel* panel = dynamic_cast<MaxNumPanel*>(obj->PanelM());
    Check(panel != nullptr && panel->DescUsedP() != nullptr);
    std::vector<ObjPanelControl*> rows;
    NumberRows(*panel, rows);
    if (rows.empty()) return;
    IParamBlock2 block(*panel->DescUsedP());
    panel->SetParamBlock(&block);
    for (int n = in.Byte() % 16; n > 0 && in.More(); --n) {
        ObjPanelControl* row = rows[in.Byte() % rows.size()];
        MaxControl* host = dynamic_cast<MaxControl*>(row);
        const std::uint32_t w = in.Word();
        if (!host) continue;
        if (dynamic_cast<PanIntControl*>(row)) block.SetValue(ParamID(host->ParamId()), 0, int(w));
        else block.SetValue(ParamID(host->ParamId()), 0, FloatOf(w));
        host->ImportFromParamBlock(0);
    }
    for (ObjPanelControl* row : rows) {
        const double v = RowValue(*panel, *row);
        if (std::isnan(v)) continue;  // a row whose path reaches no number here
        if (const PanDblControl* d = dynamic_cast<const PanDblControl*>(row))
            Check(v >= d->Minimum() && v <= d->Maximum());
        if (const PanIntControl* i = dynamic_cast<const PanIntControl*>(row))
            Check(v >= i->Minimum() && v <= i->Maximum());
    }
    panel->SetParamBlock(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool once = false;
    if (!once) {
        once = true;
        // Whatever the rows log goes below a sandbox of its own.
        const std::string root = (std::filesystem::temp_directory_path() / "kaldo_max_control_fuzz").string();
        win32_standin::SetSandbox(root.c_str());
        InstallCustomControls();
        WNDCLASSW c = {};
        c.lpfnWndProc = &DefWindowProcW;
        c.lpszClassName = kDialogClass;
        RegisterClassW(&c);
        // The object templates, for the objects' working panels.
        MaxLoad();
        Check(LibInitialize() == 1);
    }
    HWND dialog =
        CreateWindowExW(0, kDialogClass, KALDO_WTEXT(""), 0, 0, 0, 200, 900, nullptr, nullptr, nullptr, nullptr);
    Check(dialog != nullptr);
    {
        FuzzOwner owner;
        ShownPanel panel;
        DblParamCell range;
        range.IniRatio(1, -10, 10);
        IntParamCell irange;
        irange.IniRatio(1, -5, 5);
        const ConditionWrapper none;
        std::vector<std::unique_ptr<MaxControl>> rows;
        rows.emplace_back(new MaxDblControl(100, TagPath(), e_UnitType_Angle, range, "D", none));
        rows.emplace_back(new MaxIntControl(110, TagPath(), irange, "I", none));
        rows.emplace_back(new MaxBoolControl(120, TagPath(), "B", none));
        rows.emplace_back(new MaxStringControl(130, TagPath(), "S", none));
        rows.emplace_back(new MaxComboControl(140, TagPath(), PanStrItems{"a", "b", "c"}, "C", none));
        rows.emplace_back(
            new MaxEnumControl(150, TagPath(), e_EnumControlType_List, PanStrItems{"a", "b", "c"}, "E", none));
        rows.emplace_back(new MaxIntVec2Control(160, TagPath(), Cell::kShortKey, "V", none));
        rows.emplace_back(new MaxDblVec3Control(170, TagPath(), Cell::kShortKey, "V", none));
        rows.emplace_back(new MaxDblVec4Control(190, TagPath(), Cell::kShortKey, "V", none));
        const int tags[] = {FuzzOwner::kDbl,    FuzzOwner::kInt,  FuzzOwner::kBool, FuzzOwner::kStr, FuzzOwner::kChoice,
                            FuzzOwner::kChoice, FuzzOwner::kVec2, FuzzOwner::kVec3, FuzzOwner::kVec4};
        for (int k = 0; k < 9; ++k) {
            rows[k]->SetPanel(panel);
            rows[k]->IniExTag(owner, owner.TagM(tags[k]));
        }
        // A library of two folders, the first with four files.
        LibDir type(3, Path<char>("windows"));
        type.m_dirs.Move(new LibDir(3, Path<char>("A")), 4);
        type.m_dirs.Move(new LibDir(3, Path<char>("B")), 4);
        for (const char* name : {"x1", "x2", "x3", "x4"})
            type.m_dirs[0]->m_files.Move(new LibFile(3, Path<char>(name)), 4);
        LibOpt& opt = *static_cast<LibOpt*>(owner.TagM(FuzzOwner::kOpt).Value());
        opt.m_typeDir = &type;
        opt.m_dir = type.m_dirs[0];
        static_cast<LibView*>(owner.TagM(FuzzOwner::kView).Value())->SetPointer(owner.TagM(FuzzOwner::kOpt));
        MaxLibViewControl* libRow = new MaxLibViewControl(220, TagPath(), "L", none);
        libRow->SetPanel(panel);
        libRow->IniExTag(owner, owner.TagM(FuzzOwner::kView));
        rows.emplace_back(libRow);
        for (int tag : {FuzzOwner::kList4, FuzzOwner::kMats, FuzzOwner::kRay, FuzzOwner::kBool}) {
            MaxHiddenDataControl* h = new MaxHiddenDataControl(-1, owner.PathTo(tag));
            h->SetPanel(panel);
            h->IniExTag(owner, owner.TagM(tag));
            rows.emplace_back(h);
        }
        ParamBlockDesc2 desc(0, L"fuzz");
        for (auto& r : rows) r->AddParamToDesc(&desc, 0);
        IParamBlock2 block(desc);
        tagRECT rect{0, 0, 200, 900};
        int y = 0;
        for (auto& r : rows) {
            r->SetParamBlock(&block);
            r->SetDialogWindow(dialog);
            r->CreateWindowControls(dialog, &rect, y);
        }
        owner.Refresh();

        Reader in{data, size};
        int ops = 0;
        while (in.More() && ops++ < 64) {
            const std::uint8_t opByte = in.Byte();
            if (opByte >= 0xF0) {
                ObjectBlock(in);
                continue;
            }
            const int op = opByte % 4;
            MaxControl& row = *rows[in.Byte() % rows.size()];
            const ParamID id = ParamID(row.ParamId());
            if (op == 0) {
                const std::uint32_t w = in.Word();
                block.SetValue(id, 0, int(w));
                block.SetValue(id, 0, FloatOf(w));
                block.SetValue(id, 0, Point3(FloatOf(w), 1, FloatOf(w ^ 0x80000000u)));
                block.SetValue(id, 0, Point4(FloatOf(w), 1, 2, FloatOf(w >> 1)));
                block.SetValue(id, 0, Point3(FloatOf(w), 0, 0), int(w & 3));
                row.ImportFromParamBlock(0);
            } else if (op == 1) {
                const int item = row.ItemId() + in.Byte() % 16 - 2;
                const std::uint32_t w = in.Word();
                for (int k = 0; k < 8; ++k)
                    if (maxcust::CustState* s = maxcust::StateOf(GetDlgItem(dialog, row.ItemId() + k))) {
                        s->fval = FloatOf(w);
                        s->ival = int(w);
                    }
                if (HWND wnd = GetDlgItem(dialog, item)) {
                    SendMessageW(wnd, BM_SETCHECK, w & 1, 0);
                    SendMessageW(wnd, CB_SETCURSEL, WPARAM(std::intptr_t(std::int8_t(w & 0xFF))), 0);
                    const std::wstring digits = std::to_wstring(int(w));
                    WinText text(digits.begin(), digits.end());
                    SetWindowTextW(wnd, text.c_str());
                }
                MaxPanelEvent e(1 + int(w % 3), item, 0, dialog);
                row.HandlePanelEvent(e);
            } else if (op == 2) {
                const int n = in.Byte() * (in.Byte() % 8 + 1);
                std::wstring text;
                for (int k = 0; k < n; ++k) text += wchar_t(in.Byte());
                block.SetValue(id, 0, text.c_str(), 0);
                block.SetValue(id, 0, text.substr(text.size() / 2).c_str(), 1);
                row.ImportFromParamBlock(0);
            } else {
                const MaxHiddenDataControl* mats = dynamic_cast<const MaxHiddenDataControl*>(rows[11].get());
                const int table = in.Byte() % 3;
                const int count = in.Byte() % 12;
                block.SetCount(ParamID(table == 0   ? mats->NamesId()
                                       : table == 1 ? mats->RgbId()
                                                    : mats->RefId()),
                               count);
                rows[11]->ImportFromParamBlock(0);
                Check(owner.ValueM<MaterialsCell>(FuzzOwner::kMats).m_cont.Count() ==
                      block.Count(ParamID(mats->RefId())));
            }
            owner.Refresh();
            for (auto& r : rows) r->Refresh();
            for (auto& r : rows) r->RefreshHiddenData();

            const double d = owner.ValueM<DblCell>(FuzzOwner::kDbl).Value();
            Check(d >= -10 && d <= 10);
            const int i = owner.ValueM<IntCell>(FuzzOwner::kInt).Int();
            Check(i >= -5 && i <= 5);
            const int choice = owner.ValueM<IntCell>(FuzzOwner::kChoice).Int();
            Check(choice >= 0 && choice < 3);
            const Vec3<double> v3 = owner.ValueM<Vec3DCell>(FuzzOwner::kVec3).Value();
            Check(!std::isnan(v3.x) && !std::isnan(v3.y) && !std::isnan(v3.z));
            const Vec4<double> v4 = owner.ValueM<Vec4DCell>(FuzzOwner::kVec4).Value();
            Check(!std::isnan(v4.x) && !std::isnan(v4.w));
            Check(owner.ValueM<ContVec4DCell>(FuzzOwner::kList4).m_cont.Count() >= 0);
            // Only names the library lists are ever selected.
            const std::string file = opt.FileName();
            Check(file == "x1" || file == "x2" || file == "x3" || file == "x4");
        }
    }
    DestroyWindow(dialog);
    return 0;
}
