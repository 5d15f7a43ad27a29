// What the panel control tests share: an owner with one value of every class the rows edit, a
// panel the host shows, a rollout dialog window of 200 pixels and the custom controls installed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/library/PluginDesc.h"
#include "hosts/max/MaxControlWindows.h"
#include "hosts/max/tests/MaxFixture.h"

class MaxRowOwner : public HCell {
    KALDO_CELL_KEYS(MaxRowOwner, HCell)
public:
    enum : int { kDbl, kInt, kBool, kIntFlag, kStr, kPath, kChoice, kVec2, kVec3, kVec4 };
    MaxRowOwner() { AllocTags(); }
    void AllocTags() override
    {
        if (TagCount() > 0) return;
        AddValueTag("Dbl", new DblCell(0.5));
        AddValueTag("Int", new IntCell(3));
        AddValueTag("Bool", new BoolCell(true));
        AddValueTag("IntFlag", new IntCell(0));
        AddValueTag("Str", new StringCell("abc"));
        AddValueTag("Path", new PathCell());
        AddValueTag("Choice", new IntCell(1));
        AddValueTag("Vec2", new Vec2ICell(Vec2<int>(1, 2)));
        AddValueTag("Vec3", new Vec3DCell(Vec3<double>(1, 2, 3)));
        AddValueTag("Vec4", new Vec4DCell(Vec4<double>(1, 2, 3, 4)));
    }
    static HCell* Create() { return new MaxRowOwner(); }
    Tag& TagM(int i) { return *TagValueAt(i); }
    template <class C>
    C& ValueM(int i)
    {
        return *static_cast<C*>(TagValueAt(i)->Value());
    }
};

// A panel the host shows.
class ShownPanel : public ObjPanel {
public:
    bool IsPlatfPanelActive() const override { return active; }
    bool active = true;
};

class MaxRolloutTest : public MaxModuleTest {
protected:
    void SetUp() override
    {
        MaxModuleTest::SetUp();
        // The class table the plug-in's start-up fills (rows and values are made by key).
        if (!Cell::FindDescriptor(Crc64OfName("ContVec4DCell"))) PluginDesc::RestartClassTables();
        InstallCustomControls();
        WNDCLASSW c = {};
        c.lpfnWndProc = &DefWindowProcW;
        c.lpszClassName = kDialogClass;
        RegisterClassW(&c);
        dialog =
            CreateWindowExW(0, kDialogClass, KALDO_WTEXT(""), 0, 0, 0, 200, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(dialog);
        UnregisterClassW(kDialogClass, nullptr);
        MaxModuleTest::TearDown();
    }
    // Binds the row to the owner's tag and to the panel; both clean afterwards.
    void Bind(MaxControl& row, int tag)
    {
        row.SetPanel(panel);
        if (tag >= 0) row.IniExTag(owner, owner.TagM(tag));
        owner.Refresh();
    }
    // Lays the row out at y 0 in the 200-pixel rollout; the rows it used.
    int Layout(MaxControl& row)
    {
        row.SetDialogWindow(dialog);
        int y = 0;
        row.CreateWindowControls(dialog, &rect, y);
        return y;
    }
    win32_standin::ChildInfo Item(int id)
    {
        win32_standin::ChildInfo info{};
        info.id = -1;
        if (HWND w = GetDlgItem(dialog, id)) win32_standin::ChildState(w, info);
        return info;
    }
    maxcust::CustState* Cust(int id) { return maxcust::StateOf(GetDlgItem(dialog, id)); }

    static constexpr WCHAR kDialogClass[] = KALDO_WTEXT("maxrollouttest");
    tagRECT rect{0, 0, 200, 600};
    HWND dialog = nullptr;
    MaxRowOwner owner;
    ShownPanel panel;
};

// The recorded arguments as a comparable list.
inline std::vector<PBArg> Args(std::initializer_list<PBArg> list) { return std::vector<PBArg>(list); }
inline PBArg I(long long v) { return PBArg::Int(v); }
inline PBArg F(double v) { return PBArg::Real(v); }
inline PBArg T(const wchar_t* t) { return PBArg::Text(t); }
