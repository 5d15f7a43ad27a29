// The installer's pages: the common frame and build procedure, and each page's widgets.
#include <cfloat>
#include <new>

#include "core/cell/requests/MessageCell.h"
#include "core/foundation/SysIO.h"
#include "core/gx/FontGx.h"
#include "core/gx/UiBox.h"
#include "core/gx/UiButton.h"
#include "core/gx/UiImage.h"
#include "core/gx/UiRoot.h"
#include "core/gx/UiScrollView.h"
#include "core/gx/UiText.h"
#include "installer/InstallerCells.h"

namespace {

constexpr int32_t kNoLayout = UiBox::kUnset;

e_UiBoxSize Size(int32_t kind) { return e_UiBoxSize(kind); }

UiBox& AddBox(UiBox& parent, int32_t layout, const e_UiBoxSize& size)
{
    // The toolkit gives a box without a layout at least a line; a spacer of a set size is an
    // empty horizontal box, which keeps its size.
    if (layout == kNoLayout && size.m_kind != e_UiBoxSize::Fill) layout = UiBox::kHorizontal;
    UiBox* box = new UiBox(layout, size);
    parent.ConnectAdd(box);
    return *box;
}

UiText& AddText(UiBox& parent, const char* text, int32_t kind, int32_t alignX, bool title, int32_t type = 0)
{
    UiText* t = new UiText(text, Size(kind), alignX, FontAlign_Middle, title);
    if (type) t->SetType(type);
    parent.ConnectAdd(t);
    return *t;
}

// The program's folder with its trailing backslashes removed joined with name; name alone when
// the program's path cannot be taken.
void ProgramFile(const char* name, DynamicString<char>& path)
{
    WinPath folder;
    if (!InstallerProgramFolder(folder)) {
        path.SetString(name);
        return;
    }
    int n = folder.Count();
    while (n > 0 && folder.Text()[n - 1] == '\\') --n;
    path.SetString(folder.Text(), n);
    path.AddString("\\", name);
}

bool CountsInstalled(const InstallBatch& batch)
{
    const LwInstallBatch* lw = dynamic_cast<const LwInstallBatch*>(&batch);
    return batch.m_installed || (lw && lw->m_menuInstalled);
}

}  // namespace

void InstallPanel::Build(UiBox&) {}

UiBox& InstallPanel::CreateFrame(UiBox& root)
{
    UiBox& outer = AddBox(root, UiBox::kVertical, Size(e_UiBoxSize::Fill));
    UiBox& row = AddBox(outer, UiBox::kHorizontal, Size(e_UiBoxSize::Fill));
    UiBox& banner = AddBox(row, UiBox::kVertical, e_UiBoxSize::Fixed(96));
    DynamicString<char> image;
    ProgramFile("InstallerData\\kaldo_banner.png", image);
    banner.ConnectAdd(new UiImage(image.Text(), e_UiBoxSize::Fixed(480)));
    return AddBox(row, UiBox::kVertical, Size(e_UiBoxSize::Fill));
}

SSlave<HCell> InstallPanel::ParentSL() const
{
    SSlave<HCell> parent;
    if (HCell* cell = dynamic_cast<HCell*>(Parent())) parent = cell;
    return parent;
}

Installer* InstallPanel::InstallerM() const { return dynamic_cast<Installer*>(Parent()); }

void InstallPanel::Bind(UiButton& button, const Cell& fn, Cell* receiver) const
{
    SSlave<HCell> parent = ParentSL();
    button.AppendScript(UiButton::kButtonUpScript, fn, receiver ? receiver : parent.Obj());
}

UiButton& InstallPanel::AddFnButton(UiBox& parent, const char* caption, int function) const
{
    UiButton* button = new UiButton(caption, Size(e_UiBoxSize::Fill), 0, FontAlign_Centre, FontAlign_Middle);
    parent.ConnectAdd(button);
    Bind(*button, Installer_Fnc(function));
    return *button;
}

void InstallPanel::Refresh()
{
    BTag* panel = TagAt(0);
    Installer* installer = InstallerM();
    UiRoot* root = installer ? installer->Root() : nullptr;
    if (panel && panel->IsDirty() && root) {
        root->Processing(UiBox_DeleteAllChildren_Msg());
        Build(CreateFrame(*root));
        installer->PageBuilt();
    }
    HCell::Refresh();
}

void InstallPanel0_Welcome::Build(UiBox& content)
{
    DynamicString<char> path;
    DynamicString<char> licence;
    ProgramFile("license.txt", path);
    if (SysIO::ReadTextUTF8FileToDASTR(path.Text(), licence) != FileStatus_Ok) licence.SetString("License error.");
    UiText* text = new UiText(licence.Text(), Size(e_UiBoxSize::Fill), FontAlign_Left, FontAlign_Middle, false);
    text->SetWordWrapEnabled(true);
    UiScrollView::CreateWithControls(Size(e_UiBoxSize::Fill), content, *text);
    UiBox& line = AddBox(content, UiBox::kHorizontal, Size(e_UiBoxSize::Row));
    AddFnButton(line, "Exit", Installer::Fnc_Close);
    AddFnButton(line, "I Agree", Installer::Fnc_StartSearch);
}

void InstallPanel1_SearchingPlatforms::Build(UiBox& content)
{
    AddBox(content, kNoLayout, Size(e_UiBoxSize::Fill));
    AddText(content, "Looking for installed programs ..", e_UiBoxSize::Row, FontAlign_Centre, false);
    AddText(content, "", e_UiBoxSize::Row, FontAlign_Left, false);
    AddBox(content, kNoLayout, Size(e_UiBoxSize::Fill));
}

void InstallPanel4_Installation::Build(UiBox& content)
{
    AddBox(content, kNoLayout, Size(e_UiBoxSize::Fill));
    AddText(content, "Installing...", e_UiBoxSize::Row, FontAlign_Centre, true);
    AddText(content, "", e_UiBoxSize::Row, FontAlign_Centre, false);
    AddBox(content, kNoLayout, Size(e_UiBoxSize::Fill));
}

void InstallPanel2_QuickSettings::Build(UiBox& content)
{
    Installer* installer = InstallerM();
    if (!installer) return;
    Container<InstallBatch>& batches = installer->Batches();
    int hosts = 0, installed = 0;
    for (int i = 0; i < batches.Count(); ++i) {
        const int platform = batches[i]->Platform();
        if (platform < 0 || platform > 2) continue;
        ++hosts;
        if (CountsInstalled(*batches[i])) ++installed;
    }
    if (hosts == 0) {
        AddBox(content, kNoLayout, Size(e_UiBoxSize::Fill));
        DynamicString<char> supported("Installer supports: ");
        const char* sep = "";
        const struct {
            const char* folder;
            const char* name;
        } payloads[] = {{"LightWave\\Plugin\\win64", "LightWave"},
                        {"3DSMax\\Plugin", "3ds Max"},
                        {"Cinema4D\\Plugin\\win64", "Cinema 4D"}};
        for (const auto& p : payloads)
            if (Installer::IsPayloadFolder(p.folder)) {
                supported.AddString(sep, p.name);
                sep = ", ";
            }
        AddText(content, "None of supported platforms were found!", e_UiBoxSize::DoubleRow, FontAlign_Centre, true);
        AddText(content, supported.Text(), e_UiBoxSize::DoubleRow, FontAlign_Centre, true);
    } else {
        AddText(content, "Quick install settings:", e_UiBoxSize::Row, FontAlign_Left, true);
    }
    auto addButton = [&](UiBox& parent, const char* caption, const Cell& fn) {
        UiButton* b = new UiButton(caption, Size(e_UiBoxSize::DoubleRow), 0, FontAlign_Centre, FontAlign_Middle);
        parent.ConnectAdd(b);
        Bind(*b, fn);
    };
    if (hosts > 1) addButton(content, "Install into all", Installer_Fnc(Installer::Fnc_InstallAll));
    if (installed > 1) addButton(content, "Remove from all", Installer_Fnc(Installer::Fnc_RemoveAll));
    if (hosts > 1) AddBox(content, kNoLayout, Size(e_UiBoxSize::HalfRow));
    UiBox* rows = &content;
    if (batches.Count() >= 6) {
        rows = new UiBox(UiBox::kVertical, Size(e_UiBoxSize::Fill));
        UiScrollView::CreateWithControls(Size(e_UiBoxSize::Fill), content, *rows);
    }
    for (int platform = 0; platform <= 2; ++platform) {
        if (platform > 0) AddBox(*rows, kNoLayout, e_UiBoxSize::Fixed(4));
        for (int i = 0; i < batches.Count(); ++i) {
            const InstallBatch& b = *batches[i];
            if (b.Platform() != platform || b.m_transfers.Count() == 0) continue;
            const bool isInstalled = CountsInstalled(b);
            DynamicString<char> caption(isInstalled ? "Reinstall in " : "Install into ");
            caption.AddString(b.m_name);
            addButton(*rows, caption.Text(), Installer_Param_Fnc(Installer::Fnc_InstallOne, i));
            if (isInstalled) {
                DynamicString<char> remove("Remove from ");
                remove.AddString(b.m_name);
                addButton(*rows, remove.Text(), Installer_Param_Fnc(Installer::Fnc_RemoveOne, i));
            }
        }
    }
    if (rows == &content) AddBox(content, kNoLayout, Size(e_UiBoxSize::Fill));
    UiBox& line = AddBox(content, UiBox::kHorizontal, Size(e_UiBoxSize::Row));
    AddFnButton(line, "Back", Installer::Fnc_ShowWelcome);
    AddBox(line, kNoLayout, Size(e_UiBoxSize::Fill));
}

InstallPanel3_Fix::InstallPanel3_Fix(const DynamicArray<e_InstallBatchFix>& codes)
{
    for (int i = 0; i < codes.Count(); ++i) m_codes.Add(codes[i], 4);
}

void InstallPanel3_Fix::Build(UiBox& content)
{
    bool customised = false;
    for (int i = 0; i < m_codes.Count() && !customised; ++i) customised = m_codes[i] == InstallBatchFix_Customized;
    AddBox(content, kNoLayout, Size(e_UiBoxSize::Fill));
    AddText(content, "LightWave configuration", e_UiBoxSize::Row, FontAlign_Centre, true);
    AddBox(content, kNoLayout, Size(e_UiBoxSize::Row));
    if (customised) {
        AddText(content, "LightWave config files are customized or invalid and cannot be modified by installer.",
                e_UiBoxSize::Row, FontAlign_Centre, false, UiText::Type_Red);
        AddText(content, "Please use manual installation.", e_UiBoxSize::Row, FontAlign_Centre, false);
    } else {
        AddText(content, "Installer started LightWave modeler(s) to fix config files.", e_UiBoxSize::Row,
                FontAlign_Centre, false);
        AddText(content, "Please close all modelers and LightWave HUB and continue with installation.",
                e_UiBoxSize::Row, FontAlign_Centre, false);
    }
    AddBox(content, kNoLayout, Size(e_UiBoxSize::Fill));
    UiBox& line = AddBox(content, UiBox::kHorizontal, Size(e_UiBoxSize::Row));
    AddBox(line, kNoLayout, Size(e_UiBoxSize::Fill));
    if (customised) AddFnButton(line, "Back", Installer::Fnc_StartSearch);
    else AddFnButton(line, "Continue", Installer::Fnc_CheckConfig);
}

SSlave<Cell> InstallPanel5_InstallationComplete::Processing(const Cell& action)
{
    if (action.ShortKey() != InstallPanel5_InstallationComplete_SwitchReport::kShortKey)
        return HCell::Processing(action);
    m_report_shown = !m_report_shown;
    if (BTag* panel = TagAt(0)) panel->Dirty();
    return SSlave<Cell>();
}

void InstallPanel5_InstallationComplete::Build(UiBox& content)
{
    static const Container<DynamicString<char>> kNone;
    const InstallBatchProcessor* p = m_processor;
    const Container<DynamicString<char>>& errors = p ? p->m_errors : kNone;
    const Container<DynamicString<char>>& warnings = p ? p->m_warnings : kNone;
    const char* title = errors.Count() > 0 ? "Installation failed!" : "Install complete!";
    UiScrollView* report = nullptr;
    if (m_report_shown) {
        AddText(content, title, e_UiBoxSize::Row, FontAlign_Centre, true);
        UiBox* lines = new UiBox(UiBox::kVertical, Size(e_UiBoxSize::Fill));
        if (p)
            for (int i = 0; i < p->m_report.Count(); ++i)
                AddText(*lines, p->m_report[i]->Text(), e_UiBoxSize::Row, FontAlign_Left, false);
        report = UiScrollView::CreateWithControls(Size(e_UiBoxSize::Fill), content, *lines);
    } else {
        AddBox(content, UiBox::kHorizontal, Size(e_UiBoxSize::Fill));
        AddText(content, title, e_UiBoxSize::Row, FontAlign_Centre, true);
    }
    if (errors.Count() > 0) {
        AddBox(content, UiBox::kHorizontal, Size(e_UiBoxSize::Row));
        for (int i = 0; i < errors.Count(); ++i)
            AddText(content, errors[i]->Text(), e_UiBoxSize::Row, FontAlign_Centre, false, UiText::Type_Red);
        if (p->m_closeLightWave) {
            AddBox(content, kNoLayout, Size(e_UiBoxSize::Row));
            AddText(content, "Please close all running LightWave modelers, layouts and hubs.", e_UiBoxSize::Row,
                    FontAlign_Centre, false);
        }
    }
    if (warnings.Count() > 0) {
        AddBox(content, UiBox::kHorizontal, Size(e_UiBoxSize::Row));
        for (int i = 0; i < warnings.Count(); ++i)
            AddText(content, warnings[i]->Text(), e_UiBoxSize::Row, FontAlign_Left, false, UiText::Type_Red);
        if (p->m_menuManual) {
            AddBox(content, kNoLayout, Size(e_UiBoxSize::Row));
            AddText(content, "LightWave menu branches needs to be installed manullay.", e_UiBoxSize::Row,
                    FontAlign_Left, false, UiText::Type_Red);
            AddText(content, "Watch how to install menu branches manually:", e_UiBoxSize::Row, FontAlign_Left, false);
            UiButton* video =
                new UiButton(Installer::VideoUrl(), Size(e_UiBoxSize::Row), 0, FontAlign_Centre, FontAlign_Middle);
            content.ConnectAdd(video);
            Bind(*video, Installer_Fnc(Installer::Fnc_OpenVideo));
        }
    }
    if (!m_report_shown) AddBox(content, UiBox::kHorizontal, Size(e_UiBoxSize::Fill));
    UiBox& line = AddBox(content, UiBox::kHorizontal, Size(e_UiBoxSize::Row));
    UiButton* toggle = new UiButton(m_report_shown ? "Hide report" : "Show report", Size(e_UiBoxSize::Fill), 0,
                                    FontAlign_Centre, FontAlign_Middle);
    line.ConnectAdd(toggle);
    Bind(*toggle, InstallPanel5_InstallationComplete_SwitchReport(), this);
    AddFnButton(line, "Exit", Installer::Fnc_Close);
    if (report) report->ProcessSetPos(FLT_MAX);
}
