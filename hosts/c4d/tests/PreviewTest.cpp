// The graphics previews: the preview user area (size, input, the flip into the bitmap), the
// custom GUI (layout, the row named by its token, commands and data), the preview row in
// descriptions and dialogs, and the GUIs the host makes for a description.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/gx/MeshGx.h"
#include "core/gx/UiRoot.h"
#include "hosts/c4d/C4dGxControl.h"
#include "hosts/c4d/C4dGxCustomGui.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/tests/BitmapPng.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"

namespace {

// A widget that adds one screen-space segment to the root's list.
class SegmentBox : public UiBox {
public:
    SegmentBox(float x0, float y0, float x1, float y1) : UiBox(kVertical, e_UiBoxSize(e_UiBoxSize::Fill))
    {
        m_mesh.SetObj(MeshGx::MakeNew());
        const s_GxVert_PosCol v[2] = {{x0, y0, 0, 0xFFFFFFFFu}, {x1, y1, 0, 0xFFFFFFFFu}};
        if (m_mesh) m_mesh->SetEdges(v, 2);
    }
    void Draw() override
    {
        UiRoot* root = RootDefer();
        if (DrawGx* list = root ? root->m_draw_list.Obj() : nullptr) list->AddToList(m_mesh.Obj(), 1);
    }

private:
    SObject<MeshGx> m_mesh;
};

bool BitmapLit(const BaseBitmap& b, int x, int y)
{
    UInt16 r = 0, g = 0, bl = 0;
    b.GetPixel(x, y, &r, &g, &bl);
    return r || g || bl;
}

bool CanvasBlack(const GeUserArea& ua)
{
    for (uint8_t c : ua.Canvas())
        if (c != 0) return false;
    return !ua.Canvas().empty();
}

BaseContainer Input(Int32 device)
{
    BaseContainer msg;
    if (device) msg.SetInt32(BFM_INPUT_DEVICE, device);
    return msg;
}

}  // namespace

class C4dPreview : public C4dPluginFixture {};

TEST_F(C4dPreview, UserAreaIsAlways120AndTakesOnlyTheMouse)
{
    C4dGxUserArea ua;
    Int32 w = 0, h = 0;
    EXPECT_TRUE(ua.GetMinSize(w, h));
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 120);
    ASSERT_NE(ua.Window(), nullptr);
    ASSERT_NE(ua.Bitmap(), nullptr);
    EXPECT_EQ(ua.Bitmap()->GetBw(), 120);
    EXPECT_EQ(ua.Bitmap()->GetBh(), 120);
    EXPECT_EQ(C4dGxUserArea::kBufferBytes, 43200);
    ASSERT_NE(ua.Target(), nullptr);
    EXPECT_EQ(ua.Target()->m_width, 120);
    EXPECT_NE(ua.Target()->Depth(), nullptr);

    // A gadget laid out smaller still gives the area its 120 x 120.
    GeModalDialog dialog;
    ASSERT_TRUE(dialog.AddUserArea(7, BFH_LEFT, 30, 10));
    ASSERT_TRUE(dialog.AttachUserArea(ua, 7));
    EXPECT_EQ(ua.Width(), 120);
    EXPECT_EQ(ua.Height(), 120);

    // Mouse input is consumed; a key or a message without a device goes on to the dialog.
    const struct {
        Int32 device;
        bool taken;
    } cases[] = {{BFM_INPUT_MOUSE, true}, {BFM_INPUT_KEYBOARD, false}, {0, false}};
    for (const auto& c : cases) {
        dialog.inputToDialog.clear();
        EXPECT_EQ(ua.InputEvent(Input(c.device)), c.taken) << c.device;
        ASSERT_TRUE(dialog.HostInput(7, Input(c.device)));
        EXPECT_EQ(dialog.inputToDialog.size(), c.taken ? 0u : 1u) << c.device;
    }
}

TEST_F(C4dPreview, TargetRowsReachTheBitmapFlippedOnce)
{
    C4dGxUserArea ua;
    GeModalDialog dialog;
    dialog.AddUserArea(7, 0, 120, 120);
    dialog.AttachUserArea(ua, 7);
    UiRoot* root = ua.Window()->UiRootM();
    ASSERT_NE(root, nullptr);
    root->ConnectAdd(new SegmentBox(0, 0, 120, 120));
    ua.Window()->ProcessIni();
    ua.HostDraw(0, 0, 119, 119);
    EXPECT_TRUE(ua.WroteOffScreen());
    EXPECT_EQ(ua.bitmapDraws, 1);

    // Bitmap row 119 - k holds target row k, pixel for pixel.
    const unsigned* t = ua.Target()->Texture()->Pixels();
    const BaseBitmap& b = *ua.Bitmap();
    int lit = 0;
    for (int k = 0; k < 120; ++k)
        for (int x = 0; x < 120; ++x) {
            const unsigned p = t[k * 120 + x];
            UInt16 r = 0, g = 0, bl = 0;
            b.GetPixel(x, 119 - k, &r, &g, &bl);
            ASSERT_EQ(r, (p >> 16) & 0xFF) << x << "," << k;
            ASSERT_EQ(g, (p >> 8) & 0xFF);
            ASSERT_EQ(bl, p & 0xFF);
            lit += p != 0;
        }
    EXPECT_GT(lit, 100);
    // From the bottom-left corner up to the top-right; the top-left corner stays clear.
    EXPECT_TRUE(BitmapLit(b, 0, 119));
    EXPECT_TRUE(BitmapLit(b, 60, 59) || BitmapLit(b, 60, 60) || BitmapLit(b, 59, 60));
    EXPECT_FALSE(BitmapLit(b, 0, 0));
    EXPECT_FALSE(BitmapLit(b, 119, 119));
    // The bitmap reached the host's drawing unscaled.
    const std::vector<uint8_t>& c = ua.Canvas();
    EXPECT_NE(c[(119 * 120 + 0) * 3], 0);
    EXPECT_EQ(c[0], 0);
}

TEST_F(C4dPreview, AreaWithoutWindowDrawsBlack)
{
    // A GUI without a row shows only the cleared target: black, and no window content.
    C4dGxCustomGui gui{BaseContainer(), nullptr};
    ASSERT_TRUE(gui.CreateLayout());
    C4dGxUserArea& ua = gui.UserArea();
    ua.HostDraw(0, 0, 119, 119);
    EXPECT_TRUE(CanvasBlack(ua));
    EXPECT_EQ(ua.Width(), 120);
}

TEST_F(C4dPreview, DataTypeCarriesNothing)
{
    C4dGxCustomDataTypeClass type;
    CustomDataType* a = type.AllocData();
    CustomDataType* b = type.AllocData();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(type.Compare(a, b), 0);
    EXPECT_TRUE(type.CopyData(a, b, nullptr));
    EXPECT_FALSE(type.CopyData(nullptr, b, nullptr));
    EXPECT_TRUE(type.WriteData(a, nullptr));
    EXPECT_TRUE(type.ReadData(a, nullptr, 0));
    BaseContainer settings;
    type.GetDefaultProperties(settings);
    EXPECT_EQ(settings.GetInt32(21), 1035304);
    ASSERT_NE(settings.GetDataPointer(10), nullptr);
    EXPECT_EQ(settings.GetInt32(10, -1), 0);
    type.FreeData(a);
    type.FreeData(b);
    type.FreeData(nullptr);
}

TEST_F(C4dPreview, GuiLayoutAndTheRowItNames)
{
    auto control = std::make_unique<C4dGxControl>(-1, TagPath(), "gx", ConditionWrapper());
    const Int32 token = control->Token();
    ASSERT_NE(token, 0);
    EXPECT_EQ(C4dGxControl::FromToken(token), control.get());

    BaseContainer live;
    live.SetInt32(C4dGxControl::kControlKey, token);
    C4dGxCustomGui gui(live, nullptr);
    EXPECT_EQ(gui.Control(), control.get());
    ASSERT_TRUE(gui.CreateLayout());
    const auto& layout = gui.Layout();
    ASSERT_EQ(layout.size(), 3u);
    EXPECT_EQ(layout[0].kind, GeModalDialog::kGroup);
    EXPECT_EQ(layout[0].id, 1000);
    EXPECT_EQ(layout[0].flags, BFH_SCALEFIT | BFV_FIT);
    EXPECT_EQ(layout[0].cols, 2);
    EXPECT_EQ(layout[0].rows, 1);
    // Without spacing between the area and the second column.
    ASSERT_EQ(gui.groupSpaces.size(), 1u);
    EXPECT_EQ(gui.groupSpaces[0].first, 1000);
    EXPECT_EQ(gui.groupSpaces[0].second, (std::vector<Int32>{0, 0}));
    EXPECT_EQ(layout[1].kind, GeModalDialog::kUserArea);
    EXPECT_EQ(layout[1].id, 2000);
    EXPECT_EQ(layout[1].flags, BFH_LEFT);
    EXPECT_EQ(layout[1].initw, 120);
    EXPECT_EQ(layout[1].inith, 120);
    EXPECT_EQ(layout[2].kind, GeModalDialog::kGroupEnd);
    EXPECT_EQ(gui.UserAreaAt(2000), &gui.UserArea());
    // The row built its one view in the GUI's window.
    UiRoot* root = gui.UserArea().Window()->UiRootM();
    ASSERT_NE(root, nullptr);
    EXPECT_GT(root->ChildCount(), 0);

    // The row gone: the token names nothing, the GUI's handle sees null, a new layout builds nothing.
    control.reset();
    EXPECT_EQ(C4dGxControl::FromToken(token), nullptr);
    EXPECT_EQ(gui.Control(), nullptr);
    C4dGxCustomGui late(live, nullptr);
    EXPECT_EQ(late.Control(), nullptr);
    ASSERT_TRUE(late.CreateLayout());
    late.UserArea().HostDraw(0, 0, 119, 119);
    EXPECT_TRUE(CanvasBlack(late.UserArea()));

    // Other contents under key 101 name no row.
    BaseContainer wrong[3];
    wrong[0].SetString(C4dGxControl::kControlKey, String("1"));
    wrong[1].SetFloat(C4dGxControl::kControlKey, 1.0);
    wrong[2].SetInt32(C4dGxControl::kControlKey, 0);
    for (const BaseContainer& s : wrong) EXPECT_EQ(C4dGxCustomGui(s, nullptr).Control(), nullptr);
}

TEST_F(C4dPreview, GuiCommandsAndData)
{
    C4dGxCustomGui gui{BaseContainer(), nullptr};
    GeModalDialog parent;
    gui.HostPlace(4242, &parent);
    gui.CreateLayout();
    C4dGxUserArea& ua = gui.UserArea();

    BaseContainer msg(99);
    msg.SetInt32(5, 55);
    EXPECT_TRUE(gui.Command(2000, msg));
    ASSERT_EQ(parent.childMessages.size(), 1u);
    const BaseContainer& sent = parent.childMessages[0];
    EXPECT_EQ(sent.GetId(), 99);
    EXPECT_EQ(sent.GetInt32(5), 55);
    EXPECT_EQ(sent.GetInt32(0x6d656964), 4242);             // 'meid'
    const GeData* value = sent.GetDataPointer(0x6d657661);  // 'meva'
    ASSERT_NE(value, nullptr);
    EXPECT_NE(value->GetCustomDataType(1035305), nullptr);
    EXPECT_EQ(ua.redraws, 1);
    EXPECT_TRUE(gui.baseCommands.empty());

    gui.Command(7, msg);
    EXPECT_EQ(parent.childMessages.size(), 1u);
    EXPECT_EQ(gui.baseCommands, std::vector<Int32>{7});
    EXPECT_EQ(ua.redraws, 1);

    // Only a value of the data type redraws; every call answers true.
    TriState<GeData> other;
    other.Add(GeData(Int32(3)));
    EXPECT_TRUE(gui.SetData(other));
    EXPECT_EQ(ua.redraws, 1);
    EXPECT_TRUE(gui.SetData(gui.GetData()));
    EXPECT_EQ(ua.redraws, 2);
    EXPECT_FALSE(gui.GetData().GetTri());
}

TEST_F(C4dPreview, FactoryAllocatesAndFrees)
{
    C4dGxCustomGuiData factory;
    CDialog* dialog = factory.Alloc(BaseContainer());
    ASSERT_NE(dialog, nullptr);
    iCustomGui* gui = reinterpret_cast<iCustomGui*>(reinterpret_cast<GeModalDialog*>(dialog));
    factory.Free(nullptr, gui);  // ignored
    factory.Free(dialog, nullptr);
    factory.Free(dialog, gui);
}

TEST_F(C4dPreview, RowInDescriptions)
{
    C4dGxControl control(-1, TagPath(), "gx", ConditionWrapper());
    control.SetIds(450010, 500001);
    Description all;
    control.CreateC4DWindowControl(nullptr, nullptr, &all);
    ASSERT_EQ(all.Parameters().size(), 1u);
    const Description::Parameter& p = all.Parameters()[0];
    EXPECT_EQ(p.id.GetDepth(), 1);
    EXPECT_EQ(p.id[0].id, 450010);
    EXPECT_EQ(p.id[0].dtype, 1035305);
    EXPECT_EQ(p.id[0].creator, 0);
    EXPECT_EQ(p.settings.GetInt32(21), 1035304);
    EXPECT_EQ(p.settings.GetInt32(10, -1), 0);
    EXPECT_EQ(p.settings.GetInt32(101), control.Token());
    EXPECT_EQ(p.parent[0].id, 500001);

    // Asked for this id: added; for another: nothing.
    const struct {
        DescID asked;
        std::size_t added;
    } cases[] = {{DescID(450010), 1}, {DescID(450011), 0}};
    for (const auto& c : cases) {
        Description one;
        control.CreateC4DWindowControl(nullptr, &c.asked, &one);
        EXPECT_EQ(one.Parameters().size(), c.added);
    }

    // The host makes the registered GUI for the parameter and frees it with the description.
    {
        DescriptionGuis guis;
        guis.Make(all);
        ASSERT_EQ(guis.Guis().size(), 1u);
        C4dGxCustomGui* gui = dynamic_cast<C4dGxCustomGui*>(guis.Guis()[0].gui);
        ASSERT_NE(gui, nullptr);
        EXPECT_EQ(gui->GetId(), 450010);
        EXPECT_EQ(gui->Control(), &control);
    }

    // No value travels through the container.
    BaseContainer c;
    c.SetInt32(450010, 5);
    control.ExportToPanel(&c);
    control.ImportFromPanel(&c, 450010);
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_EQ(c.GetInt32(450010), 5);
}

TEST_F(C4dPreview, RowInDialogsKeepsOneUserArea)
{
    C4dGxControl control(-1, TagPath(), "gx", ConditionWrapper());
    control.SetIds(450020, C4dControl::kTopGroup);
    SubDialog first, second;
    control.IniDlg(&first);
    control.CreateDialogControl();
    C4dGxUserArea* area = control.UserArea();
    ASSERT_NE(area, nullptr);
    const auto& layout = first.Layout();
    ASSERT_EQ(layout.size(), 2u);
    EXPECT_EQ(layout[0].kind, GeModalDialog::kStaticText);
    EXPECT_EQ(layout[0].id, -1);
    EXPECT_EQ(layout[0].flags, BFH_FIT);
    EXPECT_EQ(layout[0].text.ToUtf8(), "");
    EXPECT_EQ(layout[1].kind, GeModalDialog::kUserArea);
    EXPECT_EQ(layout[1].id, 450020);
    EXPECT_EQ(layout[1].flags, BFV_SCALEFIT);
    EXPECT_EQ(layout[1].initw, 120);
    EXPECT_EQ(layout[1].inith, 120);
    EXPECT_EQ(first.UserAreaAt(450020), area);
    EXPECT_GT(area->Window()->UiRootM()->ChildCount(), 0);

    control.CreateDialogControl();
    control.IniDlg(&second);
    control.CreateDialogControl();
    EXPECT_EQ(control.UserArea(), area);
    EXPECT_EQ(second.UserAreaAt(450020), area);
}

TEST_F(C4dPreview, RowIsARegisteredClass)
{
    EXPECT_STREQ(C4dGxControl::kFullKey, "C4dGxControl");
    std::unique_ptr<Cell> made(C4dGxControl::Create());
    EXPECT_NE(dynamic_cast<C4dGxControl*>(made.get()), nullptr);
}

// A panel's preview row of three views (made by the panel's slot) in the attribute manager: its
// parameter makes the registered GUI, whose user area draws the views' layout as faint outlines. The bitmap is written to preview.png in the working folder
// and equals the committed picture (ImageMagick's compare checks it too);
// KALDO_C4D_WRITE_PNG_PREVIEW=path writes the committed one anew.
TEST_F(C4dPreview, PanelPreviewEqualsTheCommittedPicture)
{
    C4dNumPanel panel;
    panel.Add3GxControl(TagPath(), TagPath(), TagPath(), TagPath(), "gx", ConditionWrapper(), ConditionWrapper(),
                        ConditionWrapper());
    panel.PreprocessIDs();
    ASSERT_EQ(panel.ChildCount(), 1);
    C4dGxControl* row = dynamic_cast<C4dGxControl*>(panel.ChildAt(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ViewCount(), 3);
    Description description;
    row->CreateC4DWindowControl(nullptr, nullptr, &description);
    ASSERT_EQ(description.Parameters().size(), 1u);
    EXPECT_EQ(description.Parameters()[0].id[0].dtype, 1035305);

    DescriptionGuis guis;
    guis.Make(description);
    ASSERT_EQ(guis.Guis().size(), 1u);
    C4dGxCustomGui* gui = dynamic_cast<C4dGxCustomGui*>(guis.Guis()[0].gui);
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(gui->Control(), nullptr);
    C4dGxUserArea& ua = gui->UserArea();
    ua.HostDraw(0, 0, 119, 119);
    const BaseBitmap& b = *ua.Bitmap();
    ASSERT_TRUE(b.WritePng("preview.png"));
    if (const char* out = std::getenv("KALDO_C4D_WRITE_PNG_PREVIEW")) {
        ASSERT_TRUE(b.WritePng(out));
    }

    // Faint grey outlines only: the root's, the column's, the row's and the three views' boxes
    // coincide in pairs (28) and more where they meet (41 and up); no outline passes alone here.
    int grey28 = 0, grey41 = 0, other = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            UInt16 r = 0, g = 0, bl = 0;
            b.GetPixel(x, y, &r, &g, &bl);
            if (r != g || g != bl || r > 80 || r == 14) ++other;
            grey28 += r == 28;
            grey41 += r == 41;
        }
    EXPECT_GT(grey28, 100);
    EXPECT_GT(grey41, 100);
    EXPECT_EQ(other, 0);

    EXPECT_EQ(PixelsDifferingFromPng(b, KALDO_C4D_SOURCE_DIR "/tests/data/preview.png"), 0u);
}
