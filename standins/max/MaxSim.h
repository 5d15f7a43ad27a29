// The host state of the stand-in that tests and the headless host set: the master scale, the
// language pack's name, the notification handlers. Lives in maxsim, shared by host and plug-in.
#pragma once

#include "standins/max/MaxSdk.h"

class ParamMap2UserDlgProc;
class RestoreObj;
class Value;

namespace maxsim {

// Meters per system unit (default 1); the language pack's folder name (default "en-US", null
// gives the default back).
MAXSIM_API void SetMasterScale(double metersPerUnit);
MAXSIM_API void SetLanguagePackDirName(const MCHAR* name);
// Registered handlers (all codes).
MAXSIM_API int NotificationCount();
// The scene's nodes: a new node below parent (null: the root) referring to object (not owned
// unless the scene made or took it); DeleteNode broadcasts NOTIFY_SCENE_PRE_DELETED_NODE with the node, then
// removes it and its children (and the objects no node refers to any more).
MAXSIM_API INode* NewNode(INode* parent, Object* object);
MAXSIM_API void DeleteNode(INode* node);
MAXSIM_API INode* RootNode();
// Objects the scene owns: an editable mesh (0xE44F10B3, 0), an object that converts to a
// triangle mesh (a temporary per conversion), an object of any class converting to nothing, a
// modifier stack over modified; the count of objects the scene owns.
MAXSIM_API Object* Take(Object* object);
MAXSIM_API TriObject* NewEditableMesh(const Mesh& m);
MAXSIM_API Object* NewConvertibleObject(const Mesh& m);
MAXSIM_API Object* NewPlainObject(Class_ID id, SClass_ID superClass);
MAXSIM_API IDerivedObject* NewModifierStack(Object* modified);
MAXSIM_API int LiveObjects();
// CloneNodes makes extra nodes more per node (0 by default).
MAXSIM_API void SetCloneExtraNodes(int extra);
// PopCommandMode and the utility panel's CloseUtility calls since Reset.
MAXSIM_API int CommandModePops();
MAXSIM_API int UtilityCloses();
// The descriptor of the last OpenUtility and of the last StartCreatingObject since Reset (null:
// none), and how many there were.
MAXSIM_API ClassDesc* OpenedUtility();
MAXSIM_API int UtilityOpens();
MAXSIM_API ClassDesc* CreationStartedFrom();
MAXSIM_API int CreationStarts();
// What GetFlyOffTime answers (300 by default; kept across Reset).
MAXSIM_API void SetFlyOffTime(DWORD ms);
// The flags of every immediate redraw since Reset, oldest first.
MAXSIM_API int RedrawCount();
MAXSIM_API unsigned RedrawFlags(int i);
// The flags of every RedrawViews call since Reset, oldest first.
MAXSIM_API int ViewRedrawCount();
MAXSIM_API unsigned ViewRedrawFlags(int i);
// Whether the host has the Nitrous display: meshes give their display interface and the views'
// redraw asks the objects for render items (true by default and after Reset).
MAXSIM_API void SetNitrousDisplay(bool on);
MAXSIM_API bool NitrousDisplay();
// What adds and deletes the command panel's rollup pages (the image whose windows they are
// installs it; null: the host shows no pages). Kept across Reset.
using AddRollupPageFn = HWND (*)(HINSTANCE instance, int dlgTemplate, DLGPROC proc, const MCHAR* title, LPARAM param,
                                 DWORD flags, int category);
struct RollupPages {
    AddRollupPageFn add;
    void (*remove)(HWND page);
};
MAXSIM_API void SetRollupPages(const RollupPages* pages);
// The text every "CustEdit" control holds (empty by default); the interfaces not released yet.
MAXSIM_API void SetCustEditText(const MCHAR* text);
MAXSIM_API int CustEditsHeld();
// The command panel's rollup window the core interface gives (null by default, and after Reset).
MAXSIM_API void SetCommandPanelRollup(IRollupWindow* rollup);
// Makes the interfaces of windows it knows (null: the scripted text interface); kept across Reset.
MAXSIM_API void SetCustEditFactory(ICustEdit* (*factory)(HWND));
// What the folder chooser answers (null: cancelled, the default) and what it got last.
MAXSIM_API void SetFolderAnswer(const MCHAR* folder);
struct FolderChooserCall {
    int calls;
    bool ownerNull;
    WStr title;
    bool dirStartedEmpty;
    bool descGiven;
};
MAXSIM_API const FolderChooserCall& FolderChooser();
// CenterWindow calls since Reset.
MAXSIM_API int CenteredWindows();
// What GetMAXHWnd answers (null by default).
MAXSIM_API void SetMainWindow(HWND window);
// The scene's material library (empty after Reset); host materials made so far and not deleted.
MAXSIM_API MtlBaseLib* SceneMtls();
MAXSIM_API int MaterialCount();
// A new host material of the class (no colours of its own).
MAXSIM_API Mtl* NewMtlOfClass(Class_ID id);
// Every host material, by class (in the order each class first appears), then in creation order.
MAXSIM_API std::vector<Mtl*> MaterialInstances();
// Deletes a host material: its weak holders drop it, the library and the nodes forget it.
MAXSIM_API void DeleteMtl(Mtl* mtl);
// The host's shut-down: every holder that asked for it drops its reference.
MAXSIM_API void ShutDownRefs();
// Deletes every host material and empties the library.
MAXSIM_API void ResetMaterials();
// theHold: undo and redo of the latest step (records last first; the broadcasts 0x61 and 0x62
// after), false without one; Begin, Accept and Cancel calls (of an open hold), records held now, accepted steps with their names and
// records.
MAXSIM_API bool HostUndo();
MAXSIM_API bool HostRedo();
MAXSIM_API int HoldBegins();
MAXSIM_API int HoldAccepts();
// The name the latest Accept of an open hold gave (also when it kept no step).
MAXSIM_API WStr LastAcceptName();
MAXSIM_API int HoldCancels();
MAXSIM_API int HeldRecords();
MAXSIM_API int UndoSteps();
MAXSIM_API WStr UndoStepName(int i);
MAXSIM_API RestoreObj* UndoStepRecord(int step, int i);
// theHold emptied: its held records and steps deleted, its counts cleared (as Reset does).
MAXSIM_API void ResetHold();
// MAXScript: calls the global function of the name (null when there is none; its errors pass);
// the functions alive; the scripts neither the material scan nor the Python form (in order); the
// Python files run; the scan's answer FALSE after running (false by default); the Python form's
// answer (true by default).
MAXSIM_API Value* CallPrimitive(const MCHAR* name, Value** args, int count);
MAXSIM_API int PrimitiveCount();
// The functions whose code lies in the image loaded at image are dropped (the host's unload of a
// module its loader keeps mapped).
MAXSIM_API void ForgetPrimitivesOf(const void* image);
MAXSIM_API const std::vector<WStr>& RecordedScripts();
MAXSIM_API const std::vector<WStr>& PythonFiles();
MAXSIM_API void SetScanFails(bool fails);
MAXSIM_API void SetPythonAnswer(bool ran);
// How the descriptors open and close an object's rollouts (the image whose windows they are
// installs it with its custom controls; kept across Reset); BaseClone calls so far.
struct ParamMapRollouts {
    std::vector<HWND> (*open)(ParamBlockDesc2& desc);
    void (*close)(const std::vector<HWND>& pages);
    // A user procedure set on a description while its rollout is open: the open page takes it.
    void (*procSet)(ParamBlockDesc2& desc, short map, ParamMap2UserDlgProc* proc) = nullptr;
};
MAXSIM_API void SetParamMapRollouts(const ParamMapRollouts* rollouts);
MAXSIM_API int BaseClones();
// The host's custom controls of one image (windows and their states live per image): install makes
// their window classes and the rollouts known in the image (the host runs it before the image's
// plug-in does), uninstall takes the rollouts back; the rest is a user's hand on the image's
// windows. Each image that includes MaxToolbarUi.h registers its record while it is loaded; kept
// across Reset.
struct ImageControls {
    void (*install)();
    void (*uninstall)();
    // A dialog's spinner item set to value as typed (within its limits), then the spinner's change
    // message (0x658) to the dialog; false without such a spinner.
    bool (*spin)(HWND dialog, int item, float value);
    // A dialog's button item clicked (WM_COMMAND with BN_CLICKED to the dialog); false without it.
    bool (*click)(HWND dialog, int item);
    // Whether a dialog's button item is checked.
    bool (*checked)(HWND dialog, int item);
    // A toolbar's fly-off button set to one of its positions; false without that button or position.
    bool (*flyOff)(HWND toolbar, int id, int position);
};
MAXSIM_API void AddImageControls(const ImageControls* controls);
MAXSIM_API void RemoveImageControls(const ImageControls* controls);
MAXSIM_API int ImageControlsCount();
MAXSIM_API const ImageControls* ImageControlsAt(int i);
// The views GetViewExp gives by window (null: forget it); kept until Reset.
MAXSIM_API void SetViewExp(HWND hwnd, ViewExp* view);
// The loaded module's descriptors, which CreateInstance and the scene files look through (null
// functions: none); kept across Reset.
MAXSIM_API void SetClassDirectory(int (*count)(), ClassDesc* (*at)(int));
MAXSIM_API int ClassDirectoryCount();
MAXSIM_API ClassDesc* ClassDirectoryAt(int i);
// How the core interface loads and saves scene files (the headless host installs them; null:
// neither works); kept across Reset. FileReset calls since Reset, and whether the last was
// without prompt.
struct SceneFiles {
    bool (*load)(const MCHAR* path);
    bool (*save)(const MCHAR* path);
};
MAXSIM_API void SetSceneFiles(const SceneFiles* files);
MAXSIM_API int FileResets();
MAXSIM_API bool LastResetWithoutPrompt();
// The host's scene reset: every node and object goes (the objects as the host lets them go); the
// handlers and the rest of the state stay.
MAXSIM_API void ResetScene();
// The defaults, no handlers, an empty scene, an empty hold; the functions stay.
MAXSIM_API void Reset();

}  // namespace maxsim
