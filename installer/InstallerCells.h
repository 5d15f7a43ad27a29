// The installer's own cell classes and its registry: the one list of the classes it registers
// (its own and the framework's, by name in byte order) and RegisterAllCells over it.
#pragma once

#include "core/cell/gates/GCell.h"
#include "core/cell/model/HCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "installer/InstallBatch.h"

// Every class the installer registers, in byte order of the names; N marks a class registered
// without a factory (never made from its key). HPick, ChainHPick and PosHPick belong to the tools
// layer, which the installer does not link: they are registered by name with HCell's factory.
#define KALDO_INSTALLER_CLASSES(X, N)                  \
    N(AdminServiceArg)                                 \
    X(AngleCell)                                       \
    N(Arg)                                             \
    N(BTag)                                            \
    X(BoolCell)                                        \
    X(CSysDCell)                                       \
    X(Cell)                                            \
    N(CellListArg)                                     \
    X(ChainHPick)                                      \
    X(ClipboardGate)                                   \
    X(ClipboardGateKey)                                \
    N(ConfigPathArg)                                   \
    N(ContCell)                                        \
    X(ContVec2DCell)                                   \
    X(ContVec2FCell)                                   \
    X(ContVec3DCell)                                   \
    X(ContVec4DCell)                                   \
    X(DADCell)                                         \
    X(DAV3DCell)                                       \
    X(DblBox)                                          \
    X(DblBox2)                                         \
    X(DblCell)                                         \
    X(DblParamCell)                                    \
    N(DebugArg)                                        \
    X(DistCell)                                        \
    X(DragDropGate)                                    \
    X(DragDropGateKey)                                 \
    N(DropArg)                                         \
    N(EnumICell)                                       \
    N(ExTag)                                           \
    N(FlagsCell)                                       \
    X(FloatCell)                                       \
    X(FltBox)                                          \
    X(FltBox2)                                         \
    X(FltParamCell)                                    \
    X(GCell)                                           \
    N(GateKey)                                         \
    X(HCell)                                           \
    X(HCell_AddChild_Act)                              \
    X(HCell_Replace_Act)                               \
    X(HPick)                                           \
    X(HddGate)                                         \
    X(HddGateKey)                                      \
    X(IdxCell)                                         \
    N(InstallPanel)                                    \
    X(InstallPanel0_Welcome)                           \
    X(InstallPanel1_SearchingPlatforms)                \
    X(InstallPanel2_QuickSettings)                     \
    N(InstallPanel3_Fix)                               \
    X(InstallPanel4_Installation)                      \
    N(InstallPanel5_InstallationComplete)              \
    X(InstallPanel5_InstallationComplete_SwitchReport) \
    X(Installer)                                       \
    X(Installer_Fnc)                                   \
    X(Installer_Param_Fnc)                             \
    X(IntBox)                                          \
    X(IntBox2)                                         \
    X(IntCell)                                         \
    X(IntParamCell)                                    \
    N(LegacyTag)                                       \
    N(PathArg)                                         \
    X(PathCell)                                        \
    N(PlatfArg)                                        \
    X(PolysCell)                                       \
    X(PosHPick)                                        \
    X(RayDCell)                                        \
    N(ScenePathArg)                                    \
    X(ScriptCell)                                      \
    X(StdCell)                                         \
    X(StdHCell)                                        \
    X(StringCell)                                      \
    X(StringCellContCell)                              \
    X(StringContCell)                                  \
    N(Tag)                                             \
    X(TagPathCell)                                     \
    X(U64Cell)                                         \
    X(UVMapsCell)                                      \
    X(UiBox)                                           \
    X(UiBox_DeleteAllChildren_Msg)                     \
    X(UiBox_Delete_Msg)                                \
    X(UiBox_Generate_CellsList_Msg)                    \
    X(UiBox_Process_TimeDelta_Act)                     \
    X(UiBox_Set_ChildLayout_Horizontal_Msg)            \
    X(UiBox_Set_ChildLayout_Vertical_Msg)              \
    X(UiBox_SplitTo2_Msg)                              \
    X(UiBox_SplitTo3_Msg)                              \
    X(UiBox_Title)                                     \
    X(UiBox_Visibility)                                \
    X(UiButton)                                        \
    X(UiCombo)                                         \
    X(UiEdit)                                          \
    X(UiEnum)                                          \
    X(UiEnum_Button_State_Act)                         \
    X(UiEnum_Button_Visibility_Act)                    \
    X(UiGrid)                                          \
    X(UiImage)                                         \
    X(UiMasterCell)                                    \
    X(UiPanel)                                         \
    X(UiRoot)                                          \
    X(UiSKey)                                          \
    X(UiScroll)                                        \
    X(UiScrollView)                                    \
    X(UiScrollView_Button_Vis_Act)                     \
    X(UiScrollView_ScrollDown_Msg)                     \
    X(UiScrollView_ScrollUp_Msg)                       \
    X(UiSlaveCell)                                     \
    X(UiSplitter)                                      \
    X(UiText)                                          \
    X(UiViewport)                                      \
    X(UnitsData)                                       \
    X(Vec2DCell)                                       \
    X(Vec2FCell)                                       \
    X(Vec2ICell)                                       \
    X(Vec3DCell)                                       \
    X(Vec3DIoCell)                                     \
    X(Vec4DCell)                                       \
    N(VirtualGate)                                     \
    X(VirtualGate_Get_GateMode_Msg)                    \
    N(WindowPosArg)                                    \
    X(WndGx)                                           \
    X(WndGx_CreateNew_Msg)                             \
    X(ec_2D3D)                                         \
    X(ec_Cage9)                                        \
    X(ec_Corn4)                                        \
    X(ec_DUC)                                          \
    X(ec_DistUnits)                                    \
    X(ec_Edg4)                                         \
    X(ec_FilesInstall)                                 \
    X(ec_HV)                                           \
    X(ec_LRC)                                          \
    X(ec_LayHV)                                        \
    X(ec_MenuInstall)                                  \
    X(ec_ScaleType)                                    \
    X(ec_SegFull)                                      \
    X(ec_SingleAll)                                    \
    X(ec_UVStretchMode)                                \
    X(ec_UiBoxVisibility)                              \
    X(ec_UiComboState)                                 \
    X(ec_UiSymbol)                                     \
    X(ec_UiTextType)                                   \
    X(fc_UiButtMode)                                   \
    X(fc_UiEditStyle)

// A function type sent by a page button to the Installer.
class Installer_Fnc : public IdxCell {
    KALDO_CELL_KEYS(Installer_Fnc, IdxCell)
public:
    explicit Installer_Fnc(int function = -1) : IdxCell(function) {}
    static Cell* Create() { return new Installer_Fnc(); }
};

// A function type with its parameter (both signed 32-bit, streamed in that order); copying and
// comparing look at the function type only, as for an IdxCell.
class Installer_Param_Fnc : public IdxCell {
    KALDO_CELL_KEYS(Installer_Param_Fnc, IdxCell)
public:
    explicit Installer_Param_Fnc(int function = -1, int parameter = -1) : IdxCell(function)
    {
        m_param.m_value = parameter;
    }
    static Cell* Create() { return new Installer_Param_Fnc(); }
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;

    int Param() const { return m_param.m_value; }
    Index& ParamM() { return m_param; }

private:
    Index m_param;
};

// What an install batch does with its files and with LightWave's menus: 0 install, 1 remove,
// 2 skip.
KALDO_ENUM_CELL(ec_FilesInstall, 3)
KALDO_ENUM_CELL(ec_MenuInstall, 3)

class UiBox;
class UiButton;
class UiRoot;

// A page of the installer: one tag, "Panel", whose dirty state asks for the page's widgets to
// be built (dirty from the start). A page's Refresh builds its widgets under the Installer's root
// while the tag is dirty, then refreshes itself clean.
class InstallPanel : public HCell {
    KALDO_CELL_KEYS(InstallPanel, HCell)
public:
    InstallPanel();
    void AllocTags() override;
    void DefaultTags() override {}
    void Refresh() override;
    static constexpr const char* kPanelTag = "Panel";

    // The frame in root: a vertical box holding a horizontal one with the banner column (fixed
    // 96, the banner image fixed 480) and the greedy content box, which it answers.
    static UiBox& CreateFrame(UiBox& root);
    // The parent cell (the Installer), empty without one.
    SSlave<HCell> ParentSL() const;
    // The Installer this page is shown by, null without one.
    Installer* InstallerM() const;
    // Puts fn into the button's "ButtonUp_Script" and links the tag to receiver (the Installer
    // when null).
    void Bind(UiButton& button, const Cell& fn, Cell* receiver = nullptr) const;
    // A plain push button (greedy, centred) sending Installer_Fnc function to the Installer.
    UiButton& AddFnButton(UiBox& parent, const char* caption, int function) const;

protected:
    // The page's widgets, top to bottom, into the content box.
    virtual void Build(UiBox& content);
};

#define KALDO_INSTALL_PAGE(Name)                     \
    class Name : public InstallPanel {               \
        KALDO_CELL_KEYS(Name, InstallPanel)          \
    public:                                          \
        static Cell* Create() { return new Name(); } \
                                                     \
    protected:                                       \
        void Build(UiBox& content) override;         \
    };
KALDO_INSTALL_PAGE(InstallPanel0_Welcome)
KALDO_INSTALL_PAGE(InstallPanel1_SearchingPlatforms)
KALDO_INSTALL_PAGE(InstallPanel2_QuickSettings)
KALDO_INSTALL_PAGE(InstallPanel4_Installation)
#undef KALDO_INSTALL_PAGE

// The LightWave configuration page over the codes the check collected.
class InstallPanel3_Fix : public InstallPanel {
    KALDO_CELL_KEYS(InstallPanel3_Fix, InstallPanel)
public:
    InstallPanel3_Fix() = default;
    explicit InstallPanel3_Fix(const DynamicArray<e_InstallBatchFix>& codes);
    static Cell* Create() { return new InstallPanel3_Fix(); }
    const DynamicArray<e_InstallBatchFix>& Codes() const { return m_codes; }

protected:
    void Build(UiBox& content) override;

private:
    DynamicArray<e_InstallBatchFix> m_codes;
};

// The completion page over the ended install thread (not owned); its report button turns the
// full report on and off.
class InstallPanel5_InstallationComplete : public InstallPanel {
    KALDO_CELL_KEYS(InstallPanel5_InstallationComplete, InstallPanel)
public:
    InstallPanel5_InstallationComplete() = default;
    explicit InstallPanel5_InstallationComplete(const InstallBatchProcessor* processor) : m_processor(processor) {}
    static Cell* Create() { return new InstallPanel5_InstallationComplete(); }
    SSlave<Cell> Processing(const Cell& action) override;
    bool ReportShown() const { return m_report_shown; }
    const InstallBatchProcessor* Processor() const { return m_processor; }

protected:
    void Build(UiBox& content) override;

private:
    const InstallBatchProcessor* m_processor = nullptr;
    bool m_report_shown = false;
};

// The completion page's report button sends it to the page; it carries nothing.
class InstallPanel5_InstallationComplete_SwitchReport : public Cell {
    KALDO_CELL_KEYS(InstallPanel5_InstallationComplete_SwitchReport, Cell)
public:
    static Cell* Create() { return new InstallPanel5_InstallationComplete_SwitchReport(); }
};

// The installer's controller, a gate cell: its install batches, the host searches that fill them,
// the search and install threads, and the current page as its only child. The pages' buttons send
// it Installer_Fnc and Installer_Param_Fnc cells; Frame builds pages and notices ended threads.
class Installer : public GCell {
    KALDO_CELL_KEYS(Installer, GCell)
public:
    // The function types of Installer_Fnc (7 and 8 are Installer_Param_Fnc's).
    enum : int {
        Fnc_ShowWelcome = 0,
        Fnc_StartSearch = 1,
        Fnc_ShowQuickSettings = 2,
        Fnc_CheckConfig = 3,
        Fnc_StartInstall = 4,
        Fnc_InstallAll = 5,
        Fnc_RemoveAll = 6,
        Fnc_InstallOne = 7,
        Fnc_RemoveOne = 8,
        Fnc_OpenVideo = 9,
        Fnc_Close = 10
    };

    // An unregistered holder of batches (the registry's factory, the batch tests).
    Installer() = default;
    // Registered under key (the gate-cell table owns it), holding the main window's root widget.
    explicit Installer(const GateKey& key);
    // Stops and joins a running thread, then frees the threads and batches.
    ~Installer() override;
    static HCell* Create() { return new Installer(); }

    SSlave<Cell> Processing(const Cell& action) override;
    // Only the widgets' time step.
    bool IsProcess(unsigned long long actionKey) const override;
    // Only pages.
    bool IsConnectable(unsigned long long childKey) const override;
    void Frame() override;

    void ShowWelcome();
    void StartSearch();
    void ShowQuickSettings();
    void CheckConfig();
    void StartInstall();
    void SelectInstallAll();
    void SelectRemoveAll();
    void SelectInstallOne(int position);
    void SelectRemoveOne(int position);
    void ShowComplete(const InstallBatchProcessor* processor);
    void SortBatches();
    // Asks the shell to open the how-to video's address (nothing for an empty one).
    static void OpenVideo();
    // The how-to video's address (the build's KALDO_SETUP_VIDEO_URL; empty by default).
    static const char* VideoUrl();

    UiRoot* Root() const;
    InstallPanel* Page() const;
    InstallBatchGen* SearchThread() const { return m_search.Obj(); }
    InstallBatchProcessor* InstallThread() const { return m_install.Obj(); }
    // Lets a test finish a search or an install without its thread: the object is taken over as
    // if it had been started (null empties the field).
    void AdoptSearch(InstallBatchGen* search) { m_search.SetObj(search); }
    void AdoptInstall(InstallBatchProcessor* install) { m_install.SetObj(install); }

    // Called after each page build, the page's widgets under the root (the end-to-end build's
    // page dump; none in the program). Returns the previous hook.
    using PageHook = void (*)(Installer& installer);
    static PageHook SetPageHook(PageHook hook);
    // A page tells that it built its widgets.
    void PageBuilt() { m_page_built = true; }

    // How the threads are started (default: BThread::Start); tests run them in place.
    using ThreadStarter = bool (*)(BThread& thread);
    static ThreadStarter SetThreadStarter(ThreadStarter starter);

    // The batches in list order (the search thread fills it, the install thread runs it).
    Container<InstallBatch>& Batches() { return m_batches; }

    // The searches append a batch per usable installation; notes go to the log (g_log_path).
    // Each asks stop once per registry key.
    void SearchLightWave(const SearchStop& stop);
    void SearchMax(const SearchStop& stop);
    void SearchCinema4D(const SearchStop& stop);
    // One entry of a search: its display name, version text and installation folder.
    void AddLightWave(const char* name, const char* version, const char* folder);
    void AddMax(const char* name, const char* version, const char* folder);
    void AddCinema4D(const char* name, const char* version, const char* folder);
    void AddPresets();

    // Whether the program's folder joined with this relative path is a folder (the path alone
    // when the program's path cannot be taken).
    static bool IsPayloadFolder(const char* relative);

private:
    // Replaces the current page by page and marks the Installer dirty.
    void ShowPage(InstallPanel* page);

    SSlave<UiBox> m_root;
    Container<InstallBatch> m_batches;
    SObject<InstallBatchGen> m_search;
    SObject<InstallBatchProcessor> m_install;
    bool m_page_built = false;
};

// The keys of the tools layer's pick handles, which the installer registers by name.
inline constexpr unsigned long long kHPickKey = Crc64OfName("HPick");
inline constexpr unsigned long long kChainHPickKey = Crc64OfName("ChainHPick");
inline constexpr unsigned long long kPosHPickKey = Crc64OfName("PosHPick");

// The installer's 142 classes, in the list's order, each with its factory (or one making
// nothing) and its base-key function.
void AddInstallerClasses(CellClassList& list);

// Registers AddInstallerClasses' list in its order (the installer's start-up, once, after the
// class table has its slots).
void RegisterAllCells();
