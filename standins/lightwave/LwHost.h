// LwHost: the headless Modeler. It loads a module file, reads its descriptor and server table,
// starts and stops it and activates its servers with a global function that logs every request
// and answers the services from settable, scripted state; it keeps the messages shown and the
// mesh edits made. One host is current at a time: the global function, a plain function, answers
// for it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "standins/lightwave/LwCommand.h"
#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwMeshEdit.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwPolygonMesh.h"
#include "standins/lightwave/LwServices.h"

// A classic panel's control as the host keeps it.
struct LwPanControl {
    std::string ctlClass, label;
    std::vector<std::string> items;
    int width = 0, height = 0, min = 0, max = 0;
    int x = 0, y = 0;
    int value = 0;    // switches, choices (-1: no item shown), sliders
    double real = 0;  // floats, angles (radians)
    bool ghosted = false;
    void (*event)(LwPanControl*, void*) = nullptr;
    void* data = nullptr;
};
// A classic panel: its title, controls, flags of the last open and user-close callback.
struct LwPanel {
    std::string title;
    std::vector<std::unique_ptr<LwPanControl>> controls;
    int flags = 0;
    bool open = false;
    void (*userClose)(LwPanel*, void*) = nullptr;
    void* closeData = nullptr;
};

class LwHost {
public:
    struct Request {
        std::string name;
        int useMode;
    };
    enum MessageKind { Info = 0, Error = 1, Warning = 2, OkCancel = 3 };
    struct Message {
        MessageKind kind;
        std::string title;  // OK/cancel boxes only
        std::string text, text2;
    };
    // What a file requester was given, and the scripted answer.
    struct FileRequest {
        int version, reqType, bufLen;
        std::string title, fileType, baseName;
    };
    struct FileAnswer {
        bool chosen;
        std::string fullName;
        // A careless host: the name fills every byte of the buffer, no terminator.
        bool unterminated = false;
    };
    // The text dialog: what it was given and the scripted answer.
    struct TextDialog {
        std::string label, ctrlClass, dataType, initial;
        int panelType;
    };
    struct TextAnswer {
        bool ok;
        std::string typed;
    };
    struct ColorRequest {
        int version;
        std::string title;
        float red, green, blue;
    };
    struct ColorAnswer {
        int activateResult;  // 0 when the picker ran
        int result;          // above 0 for OK
        float red, green, blue;
    };

    LwHost();
    ~LwHost();
    LwHost(const LwHost&) = delete;
    LwHost& operator=(const LwHost&) = delete;

    // ---- the module ----
    // HOME for the load (the module reads the language choice while it loads); null unsets it.
    // Kept until the next call; the host does not restore it.
    static void SetHome(const char* home);
    // dlopen (RTLD_NOW | RTLD_LOCAL), then the descriptor's words and table pointer checked against
    // "_mod_descrip" and "ServerDesc". False with a text in error when any of it fails.
    bool Load(const char* path, std::string& error);
    // Closes the module (its static objects are destroyed then).
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }
    const LwModuleDescriptor* Descriptor() const { return m_descriptor; }
    const LwServerRecord* Servers() const { return m_servers; }
    // The records before the null one.
    int ServerCount() const;
    // A symbol of the loaded module, or null.
    void* Symbol(const char* name) const;
    // One line per server: index, class, name, group, label and pol (1 or 0), tab-separated, LF at
    // the end; a handler's group and label are empty.
    std::string Listing() const;
    static std::string Listing(const LwServerRecord* servers);
    // The module's start-up and shut-down through the descriptor.
    void* Startup();
    void Shutdown(void* value);
    // Activates server index with the host's global function (made current first).
    int Activate(int index, int version, void* local = nullptr, void* serverData = nullptr);

    // ---- the services ----
    // The host answers for this object from now on.
    void MakeCurrent();
    static LwHost* Current();
    // The global function: logs the request, answers the current host's service (null without a
    // current host or when the service is withdrawn).
    static void* Global(const char* name, int useMode);
    // Withdraws or offers a service by name (all are offered at first).
    void Withdraw(const char* name) { m_withdrawn.push_back(name); }
    void OfferAll() { m_withdrawn.clear(); }

    const std::vector<Request>& Requests() const { return m_requests; }
    const std::vector<Message>& Messages() const { return m_messages; }
    void ClearLogs();

    // Scripted state.
    std::int32_t productWord = 0;
    std::int32_t locale = 1033;
    int okCancelAnswer = 1;
    std::deque<FileAnswer> fileAnswers;  // front first; an empty queue cancels
    std::deque<TextAnswer> textAnswers;
    std::deque<ColorAnswer> colorAnswers;
    std::string pluginDir;  // "Directory Info" "Plug-ins"; empty answers null
    // Records.
    std::vector<FileRequest> fileRequests;
    std::vector<TextDialog> textDialogs;
    std::vector<ColorRequest> colorRequests;
    int panelsCreated = 0, panelsDestroyed = 0;

    // ---- view forms ----
    // The view forms made so far, in creation order; destroyed ones stay (their calls are logged
    // in formLog) until the host goes.
    int FormCount() const { return int(m_views.size()); }
    LwHostForm* Form(int i) const;
    LwHostForm* FormOf(LwXPanel* panel) const;
    // Destroys the forms from index first on (the tool runs destroy a tool's forms at its done).
    void DestroyForms(int first);
    // Refused tables and calls into destroyed forms.
    std::vector<std::string> formLog;

    // ---- mesh edits ----
    // Opens an edit over the mesh and hands out its table (the host's, at one address for the
    // host's life); an open edit is committed first. A command's edit (editBegin) is undoable:
    // its commit is one step "UNDO" takes back.
    LwMeshEditOp* BeginEdit(bool undoable = false);
    // Finishes the edit as done does: EndEdit commits it, AbortEdit rolls it back; the table's
    // state becomes null, so a kept table reads nothing.
    void EndEdit();
    void AbortEdit();
    // While set (a tool run's build), the module's successful done on the open edit is taken once, logged,
    // and leaves the edit open: the run's commit or rollback still finishes it; a second done on
    // that edit is ignored (logged).
    void SetBuildEdit(bool inBuild) { m_inBuild = inBuild; }
    // The log of those dones.
    std::vector<std::string> doneLog;

    // ---- the saved object ----
    // The current object as an OBJ text at path and its sidecar at path + ".json" (both written
    // beside and renamed over); false with a text in error when a file cannot be written.
    bool SaveObject(const std::string& path, std::string& error) const;
    static std::string ObjText(const LwPolygonMesh& mesh);
    static std::string SidecarText(const LwPolygonMesh& mesh);
    LwMeshEditOp* Edit() { return &m_edit; }

    // "LWM: State Query 3": the layer list's text, when set, answers every selector in place of
    // the foreground layers (a careless host's text); the current surface.
    bool layerListScripted = false;
    std::string layerListText;
    std::string currentSurface;

    // ---- commands, their edits and modal forms ----
    // The command-sequence local a command is activated with (one record for the host's life).
    LwModCommand* Command() { return &m_command; }
    // Activates server index as a command: version 3 and the command record by default.
    int RunCommand(int index, int version = kLwCommandSequenceVersion);
    // The texts evaluate was given, verbatim and in order. "NEW" (a new empty object),
    // SETALAYER "n" or "n m ..." (the layers made on demand, all foreground, the first primary)
    // and SETLAYERNAME "name" (the primary layer's name) take exactly one quoted argument; they
    // answer 0, a malformed one 1 (logged in commandLog, nothing changed). Any other text answers
    // evaluateAnswer. A text evaluated inside an open edit is also logged there.
    // SAVE"path" writes the current object there (SaveObject) and answers 0, 1 when it cannot
    // (logged). NEW keeps the object that was current as it stood (earlierObjects) and makes a new
    // empty one current.
    std::vector<std::string> commands;
    std::vector<std::string> commandLog;
    struct ObjectTexts {
        std::string name, obj, sidecar;
    };
    std::vector<ObjectTexts> earlierObjects;
    std::vector<std::string> saved;  // the paths SAVE wrote, in order
    int evaluateAnswer = 0;
    // editBegin answers null (a host that refuses the edit).
    bool refuseEditBegin = false;
    // Layers a SETALAYER may name.
    static constexpr int kMaxLayers = 1 << 16;
    // The selection modes of the command edits begun, and every done called through an edit's
    // table (error and selection flags), in order.
    std::vector<int> editModes;
    struct DoneCall {
        int error, selFlags;
    };
    std::vector<DoneCall> dones;
    // Modal posts of command forms: a queued answer takes the next post (before the text
    // answers): its sets typed in order (each notifies), then its answer (0 cancels).
    struct ModalSet {
        std::uint32_t cid;
        double v[3];
        std::string text{};  // typed into a text control
        bool press = false;  // the control's button pressed instead
    };
    struct ModalAnswer {
        std::vector<ModalSet> sets;
        int answer;
    };
    std::deque<ModalAnswer> modalAnswers;
    struct ModalPost {
        std::string title;
        int answer;
        int notifications;                          // the change notifications its sets called
        std::vector<LwHostForm::Control> controls;  // the form's controls and hints at the post
        std::vector<LwHostForm::Hint> hints;
        std::map<std::uint32_t, std::string> texts;  // the text controls' values before the sets
        // The other controls' values after the sets: an int as one number, or one or three doubles.
        std::map<std::uint32_t, std::vector<double>> values{};
    };
    std::vector<ModalPost> modalPosts;
    // The command forms destroyed so far, in order (kept until the host goes).
    LwHostForm* ClosedCommandForm(int i) const;
    int ClosedCommandFormCount() const { return int(m_closedForms.size()); }
    // "LWM: State Query 3"'s current texture map (empty: none).
    std::string currentTextureMap;

    // ---- form raster drawing ----
    struct RasterCall {
        // Refresh: a view refresh the draw callback asked for (kept, not run at once).
        enum Kind { RGBBox, Border, Line, Text, Refresh } kind;
        int a, b, c;       // RGBBox: r, g, b; Border: indent; Line and Text: colour
        int x, y, w, h;    // Line: x1, y1, x2 (in w), y2 (in h)
        std::string text;  // Text only
        void* control;
    };
    // The raster record of a form control's draw callback; its calls go to raster.
    LwXPDrawFuncs* RasterFuncs() { return &m_rasterFuncs; }
    std::vector<RasterCall> raster;

    // ---- "LWPanelServices" ----
    // Every call in order: "create \"title\"", "open flags", "close", "destroy"; a call on a
    // panel the host does not hold is logged with " of an unknown panel".
    std::vector<std::string> classicPanelLog;
    // The classic panels the host holds, in creation order (null when none).
    LwPanel* ClassicPanel(int index = -1) const;
    int ClassicPanelCount() const { return static_cast<int>(m_classicPanels.size()); }
    // A panel's control by position, or the nth one (0 first) with this label; null when none.
    static LwPanControl* ClassicControl(LwPanel* panel, int index);
    static LwPanControl* ClassicControl(LwPanel* panel, const char* label, int nth = 0);
    // A user's edit: the value typed (clamped as the control does), then its event callback;
    // false for an unknown panel or control, or a ghosted one.
    bool ClassicEvent(LwPanel* panel, LwPanControl* control, int value);
    bool ClassicEventFloat(LwPanel* panel, LwPanControl* control, double value);
    // The user's close of the window: the panel's user-close callback (the panel stays held).
    bool ClassicUserClose(LwPanel* panel);

    // ---- the mesh ----
    // The current object's mesh: the edits read and write it, the polygon handlers draw it (drive
    // one over it with an LwHandlerDriver).
    LwPolygonMesh polygons;

private:
    static void MsgInfo(const char* text, const char* text2);
    static void MsgError(const char* text, const char* text2);
    static void MsgWarning(const char* text, const char* text2);
    static int MsgOkCancel(const char* title, const char* text, const char* text2);
    static int FileActivate(int version, LwFileReqLocal* request);
    static int ColorActivate(int version, LwColorPickLocal* pick);
    static const char* DirInfo(const char* kind);
    static LwXPanel* PanelCreate(int type, const LwXPanelControl* controls);
    static void PanelDestroy(LwXPanel* panel);
    static void PanelDescribe(LwXPanel* panel, const LwXPanelDataDesc* data, void* (*get)(void*, std::uint32_t),
                              int (*set)(void*, std::uint32_t, void*));
    static void PanelHint(LwXPanel* panel, std::uint32_t cid, const void* hints);
    static void* PanelGet(LwXPanel* panel, std::uint32_t cid);
    static void PanelSet(LwXPanel* panel, std::uint32_t cid, const void* value);
    static int PanelPost(LwXPanel* panel);
    static void PanelViewInst(LwXPanel* panel, void* instance);
    static void PanelSetData(LwXPanel* panel, std::uint32_t cid, void* data);
    static void* PanelGetData(LwXPanel* panel, std::uint32_t cid);
    static void PanelViewRefresh(LwXPanel* panel);
    static void RasterBox(void* data, void* control, int r, int g, int b, int x, int y, int w, int h);
    static void RasterBorder(void* data, void* control, int indent, int x, int y, int w, int h);
    static void RasterLine(void* data, void* control, int colour, int x1, int y1, int x2, int y2);
    static void RasterText(void* data, void* control, const char* text, int colour, int x, int y);
    static LwPanel* ClassicCreate(const char* title, void* data);
    static void ClassicDestroy(LwPanel* panel);
    static int ClassicOpen(LwPanel* panel, int flags);
    static void ClassicClose(LwPanel* panel);
    bool HoldsClassic(LwPanel* panel, const char* call);
    static LwPanControl* ClassicAdd(LwPanel* panel, const char* ctlClass, const LwPanControlDesc* desc,
                                    const char* label);
    static void ClassicSetInt(LwPanControl* control, int value);
    static int ClassicGetInt(LwPanControl* control);
    static void ClassicSetFloat(LwPanControl* control, double value);
    static double ClassicGetFloat(LwPanControl* control);
    static void ClassicGhost(LwPanControl* control, int ghosted);
    static void ClassicMove(LwPanControl* control, int x, int y);
    static void ClassicPosition(LwPanControl* control, int* x, int* y);
    static void ClassicSetEvent(LwPanControl* control, void (*event)(LwPanControl*, void*), void* data);
    static void ClassicSetUserClose(LwPanel* panel, void (*close)(LwPanel*, void*), void* data);
    static const char* LayerList(int selector, const char* objName);
    static int LayerCount();
    static const char* CurrentVMap(int index);
    static void* SurfaceFirst(const char* objName);
    static void* SurfaceNext(void* surface);
    static const char* SurfaceName(void* surface);
    static int CmdEvaluate(void* data, const char* command);
    int Evaluate(const std::string& text);
    static LwMeshEditOp* CmdEditBegin(int pointBuf, int polyBuf, int selMode);
    static void EditDone(void* state, int error, int selFlags);
    static const char* ObjectName();
    static const char* CurrentSurface();
    static void* SurfaceByName(const char* name, const char* objName);
    static void* SurfaceCreate(const char* objName, const char* name);
    static double* SurfaceFloat(void* surface, const char* channel);
    static int VMapCount(std::uint32_t type);
    static const char* VMapName(std::uint32_t type, int index);
    static int VMapDim(std::uint32_t type, int index);
    static std::uint32_t VMapType(int index);
    void Record(MessageKind kind, const char* title, const char* text, const char* text2);
    bool IsWithdrawn(const char* name) const;

    void* m_handle = nullptr;
    const LwModuleDescriptor* m_descriptor = nullptr;
    const LwServerRecord* m_servers = nullptr;
    std::vector<std::string> m_withdrawn;
    std::vector<Request> m_requests;
    std::vector<Message> m_messages;
    LwMeshEditOp m_edit{};
    std::string m_layerList;
    LwMessageFuncs m_messageFuncs;
    LwStateQueryFuncs m_stateQuery{&LayerList, &ObjectName, &CurrentSurface, &LayerCount, &CurrentVMap};
    LwSurfaceFuncs m_surfaceFuncs{&SurfaceByName, &SurfaceFloat, &SurfaceFirst,
                                  &SurfaceNext,   &SurfaceName,  &SurfaceCreate};
    LwModCommand m_command{this, &CmdEvaluate, &CmdEditBegin};
    // The mesh's own done under the table's recording one.
    void (*m_meshDone)(void*, int, int) = nullptr;
    bool m_inBuild = false;
    bool m_doneInBuild = false;  // the open edit's done came inside a build
    LwSceneObjectFuncs m_sceneObjects{&VMapCount, &VMapName, &VMapDim, &VMapType};
    LwXPanelFuncs m_panelFuncs;
    std::vector<std::unique_ptr<LwXPanel>> m_views;
    std::vector<std::unique_ptr<LwXPanel>> m_closedForms;
    LwXPDrawFuncs m_rasterFuncs{this, &RasterBox, &RasterBorder, &RasterLine, &RasterText};
    LwPanelFuncs m_classicFuncs{&ClassicCreate, &ClassicDestroy,  &ClassicOpen,     &ClassicClose,       &ClassicAdd,
                                &ClassicSetInt, &ClassicGetInt,   &ClassicSetFloat, &ClassicGetFloat,    &ClassicGhost,
                                &ClassicMove,   &ClassicPosition, &ClassicSetEvent, &ClassicSetUserClose};
    std::vector<std::unique_ptr<LwPanel>> m_classicPanels;
};
