// The classic tool frame: what every classic tool's activation, callbacks, build and form share,
// as helpers each tool's file calls. A tool's record is an aggregate made all zero with
// NewRecord and deleted by its done; the frame's members (elements and snapElements, or out and
// in, then gobj, snap, tool, test, dirty) are named alike in every record of a shape, so the
// helpers over them are templates (or take the members by reference). Tools without a framework
// tool keep run, test and dirty ints; commands have no record.
//
// Order and ownership: the activation creates the selection set (elements or out), the snap set
// (snapElements or in), gobj (on the selection set), snap (on the snap set and the options' snap
// block, installed as the scene's engine), then the tool's own members; done deletes the tool's
// own members first, then releases the scene's engine handle when it names this snap, and
// deletes snap, gobj and the two sets in reverse creation order.
//
// The callbacks of a tool have internal linkage in its file (an unnamed namespace); only the
// activation and a form builder another file installs are external.
#pragma once

#include <cmath>
#include <cstdint>
#include <new>
#include <type_traits>

#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/BTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/Messages.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwCommand.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

class UnitsData;

// The command-sequence local of the commands that issue Modeler commands (not owned).
extern LwModCommand* localm;

namespace LwFrame {

// ---- activation ----
// The activation's first steps for a tool (expected kLwMeshEditToolVersion) or a command
// (kLwCommandSequenceVersion): false for another version or without the module-wide objects;
// otherwise globalm asks global from now on and the options are loaded from their files.
bool Accept(int version, int expected, LwGlobalFunc global);

// A record with every member zero; null when memory is short.
template <class D>
D* NewRecord()
{
    return new (std::nothrow) D{};
}

// Points the scene's engine handle at snap (the previous engine's count is released).
void InstallSnap(CSnap* snap);
// Releases the scene's engine handle when it names snap.
void ReleaseSnap(CSnap* snap);

// The two record shapes name their element sets apart (elements and snapElements, or out and
// in); every helper over a record reaches them through these.
template <class D>
auto& OutSet(D& d)
{
    if constexpr (requires { d.out; }) return d.out;
    else return d.elements;
}
template <class D>
auto& InSet(D& d)
{
    if constexpr (requires { d.in; }) return d.in;
    else return d.snapElements;
}

// The frame's members in their order (out, in, gobj over out, snap over in and the options' snap
// block, installed as the scene's engine), each of its member's pointee type; false when memory
// runs short (what was made stays for done to delete).
template <class E, class F, class G, class S>
bool CreateSets(E*& out, F*& in, G*& gobj, S*& snap)
{
    OPTIONS* o = options.Obj();
    if (!o) return false;
    out = new (std::nothrow) E();
    if (!out) return false;
    in = new (std::nothrow) F();
    if (!in) return false;
    gobj = new (std::nothrow) G(*out);
    if (!gobj) return false;
    snap = new (std::nothrow) S(*in, o->snapOptions);
    if (!snap) return false;
    InstallSnap(snap);
    return true;
}
template <class D>
bool CreateSets(D& d)
{
    return CreateSets(OutSet(d), InSet(d), d.gobj, d.snap);
}

// The frame's members in reverse creation order, the scene's engine handle first.
template <class E, class F, class G, class S>
void DeleteSets(E*& out, F*& in, G*& gobj, S*& snap)
{
    ReleaseSnap(snap);
    delete snap;
    snap = nullptr;
    delete gobj;
    gobj = nullptr;
    delete in;
    in = nullptr;
    delete out;
    out = nullptr;
}
template <class D>
void DeleteSets(D& d)
{
    DeleteSets(OutSet(d), InSet(d), d.gobj, d.snap);
}

// Done of a standard record: tool, then the sets in reverse creation order (the scene's engine
// handle released before snap), then the record; d is null afterwards.
template <class D>
void DeleteRecord(D*& d)
{
    if (!d) return;
    if constexpr (requires { d->tool; }) {
        delete d->tool;
        d->tool = nullptr;
    }
    DeleteSets(*d);
    delete d;
    d = nullptr;
}

// The slots of the host's tool in its order: the record as the instance, start null; move and
// up as the tool gives them.
void FillTool(LwMeshEditTool* local, void* record, LwToolFuncs* funcs, int (*test)(void*),
              const char* (*build)(void*, LwMeshEditOp*), void (*end)(void*, int));

// The activation's last steps: the tool's option cells focused, test 1.
void Finish(BTool* tool, int& test);

// ---- callbacks ----
// The scene event of lw_scene (null before Startup).
LwEvent* SceneEvent();
// A viewport for this call refreshed from the access and snap, the tool's drawing; dirty 0.
void Draw(LwWireDrawAccess* access, CSnap* snap, BTool* tool, int& dirty);
// The queued messages shown; no help text.
const char* Help();
// 3 (wireframe and help text) while dirty is non-zero, else 0.
inline int Dirty(int dirty) { return dirty ? kLwDirtyWireframe | kLwDirtyHelp : 0; }
int Count(BTool* tool);
int Handle(BTool* tool, double pos[3], int i);
// The scene event filled from the down in viewport (the tool's down callback keeps one, made on
// its first call and kept until the module unloads), the tool's MouseDown; test 4 with the
// alternate button, else 1; 1.
int Down(LwToolEvent* event, LwViewport& viewport, BTool* tool, int& test);
// The drag of the scene event, MouseMove and Refresh; test 1, dirty 3; i.
int Adjust(LwToolEvent* event, int i, BTool* tool, int& test, int& dirty);
// Drop, reset and activate reset the tool (test 1, dirty 3); other codes nothing.
void Event(int code, BTool* tool, int& test, int& dirty);

// End: the geometry, the engine and both sets reset, the tool reset, the options saved; test 1.
// The host's keep is not looked at (it commits or rolls back itself); the record stays usable.
template <class G, class S, class E, class F, class T>
void End(G* gobj, S* snap, F* in, E* out, T* tool, int& test)
{
    if (gobj) gobj->ResetGeom();
    if (snap) snap->FreeSnapObj();
    if (in) in->Reset(true);
    if (out) out->Reset(true);
    if (tool) tool->Reset();
    SaveOptions(options, g_opt);
    test = kLwTestUpdate;
}
template <class D>
void End(D& d)
{
    BTool* tool = nullptr;
    if constexpr (requires { d.tool; }) tool = d.tool;
    End(d.gobj, d.snap, InSet(d), OutSet(d), tool, d.test);
}

// ---- tools without a framework tool (a run flag, a test and a dirty int) ----
// A press: test and run 1; 1.
inline int RunDown(int& test, int& run)
{
    test = kLwTestUpdate;
    run = 1;
    return 1;
}
// End of such a tool: the sets reset, the options saved, test 1 and run 0.
void RunEnd(GObj* gobj, LwElements* in, int& test, int& run);
inline int Test(const int& test) { return test; }

// ---- build ----
// The pixel size of the scene event's viewport; 1/6300 without a viewport.
double PixelSize();
// 0.01 of that; 1.5873015873015873e-6 without a viewport.
double PickTolerance();
// The options tree's units setting (Global / Units); null without a tree.
UnitsData* UnitsCell();
// Its unit system and digit count, the defaults without a tree.
void UnitsSetting(int& system, int& digits);

// Whether a build reads the mesh again: both sets bound to op first, then the snap set's
// CheckDirty. When it answers true the snap set reads every element of the primary layer (of
// every layer with SNAP_BG), the selection set the selected elements of the primary layer, the
// engine builds its topology and gobj its volumes (curves with curveTool). The answer.
bool Reread(LwElements& elements, LwElements& snapElements, GObj& gobj, CSnap& snap, LwMeshEditOp* op, bool curveTool);
// The same with the selection's polygon type (0 every type, or a type code such as FACE) and
// both volume flags: (true, false) for the solid tools, (true, true) for the curve tools.
bool Reread(LwElements& out, LwElements& in, GObj& gobj, CSnap& snap, LwMeshEditOp* op, std::uint32_t polygonType,
            bool uv, bool curs);
// Curve tools: gobj's curves grouped on the axis they lie in (pick tolerance), every group's
// curve (its open chain, or its outline) appended to curs after it is emptied.
void RegroupCurves(GObj& gobj, Curs& curs);

// ---- forms ----
// One control of a form: its id, English label, control class and data type.
struct FormRow {
    std::uint32_t id;
    const char* label;
    const char* ctrlClass;
    const char* dataType;
};

// The control and data tables of a form, built once from its rows (labels translated once),
// each ending with a zero record. Kept as a function-local static by the tool's panel.
template <int N>
struct FormTables {
    explicit FormTables(const FormRow (&rows)[N])
    {
        for (int k = 0; k < N; ++k) {
            const char* label = LWMakeString(rows[k].label);
            ctl[k] = LwXPanelControl{rows[k].id, label, rows[k].ctrlClass};
            cdata[k] = LwXPanelDataDesc{rows[k].id, label, rows[k].dataType};
        }
        ctl[N] = LwXPanelControl{0, nullptr, nullptr};
        cdata[N] = LwXPanelDataDesc{0, nullptr, nullptr};
    }
    LwXPanelControl ctl[N + 1];
    LwXPanelDataDesc cdata[N + 1];
};

// Hint words of pointers and functions.
template <class P>
LwXPanelHint HintWord(P* p)
{
    return static_cast<LwXPanelHint>(reinterpret_cast<std::uintptr_t>(p));
}

// The view form: "LWXPanel" fetched through globalm, a type 1 form of ctl (null when the host
// refuses it or has no service), described with cdata, get and set over record, the hints
// applied for id 0. funcs, when given, receives the service's table (for button callbacks).
LwXPanel* CreateForm(const LwXPanelControl* ctl, const LwXPanelDataDesc* cdata, void* (*get)(void*, std::uint32_t),
                     int (*set)(void*, std::uint32_t, void*), const LwXPanelHint* hints, void* record,
                     LwXPanelFuncs** funcs = nullptr);
// The user data of a control, read back by button callbacks (null without a form or service).
void* FormData(LwXPanelFuncs* funcs, LwXPanel* panel, std::uint32_t cid);
// Done's part for a form that outlives the record: the control's user data set to null, then the
// module globals of the form and its functions cleared.
void ClearForm(LwXPanelFuncs*& funcs, LwXPanel*& panel, std::uint32_t cid);

// Form values a row can hold: finite numbers; a choice index within count after the
// ((v % count) + count) % count fold (the folded index in out).
inline bool Storable(double v) { return std::isfinite(v); }
inline bool Storable3(const double* v)
{
    return v && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
inline bool FoldChoice(int v, int count, int& out)
{
    if (count <= 0) return false;
    out = ((v % count) + count) % count;
    return true;
}

// A library form's "preview rows" value as stored: 1 .. kMaxPreviewRows.
inline constexpr int kMaxPreviewRows = 64;
inline int PreviewRows(int v) { return v < 1 ? 1 : v > kMaxPreviewRows ? kMaxPreviewRows : v; }

// The common tail of an accepted form edit: the options saved, the tool refreshed, test 1,
// dirty 1; 2 (redraw the form).
int Accepted(BTool* tool, int& test, int& dirty);

// ---- one-shot commands ----
// The activation's steps of a command: 1 for a version other than 3 (nothing else done); then
// globalm, the options loaded, the local kept in localm; 2 without the local record or without
// "Info Messages 2" (messages then null); else 0 with the message functions.
int BeginCommand(int version, LwGlobalFunc global, void* local, const LwMessageFuncs*& messages);
// Whether the foreground holds one layer; otherwise "Select only one foreground layer!" through
// the error function, and false.
bool OneForegroundLayer(const LwMessageFuncs* messages);
// The command's edit: edit-begin with no point or polygon buffers and the selection mode, then
// elements bound to it (nothing read); null when the host refuses the edit.
LwMeshEditOp* BeginCommandEdit(LwElements& elements, int selMode = kLwEditSelUser);
// The edit's done with no error and the selection flags.
void EndCommandEdit(LwMeshEditOp* op, int selFlags = 0);

// Command forms (type 2): no get and set callbacks, values through the panel's value functions
// (formGet, formSet), posted modally, a change notification (kLwXpNotify) that acts only on an
// event code with kLwXpEventValue set, a title (kLwXpTitle).
// The form of ctl described with cdata (no get or set), the hints applied; null when the host
// refuses it or has no "LWXPanel" (funcs null then).
LwXPanel* CreateCommandForm(const LwXPanelControl* ctl, const LwXPanelDataDesc* cdata, const LwXPanelHint* hints,
                            LwXPanelFuncs*& funcs);

}  // namespace LwFrame
