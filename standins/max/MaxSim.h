// The host state of the stand-in that tests and the headless host set: the master scale, the
// language pack's name, the notification handlers. Lives in maxsim, shared by host and plug-in.
#pragma once

#include "standins/max/MaxSdk.h"

namespace maxsim {

// Meters per system unit (default 1); the language pack's folder name (default "en-US", null
// gives the default back).
MAXSIM_API void SetMasterScale(double metersPerUnit);
MAXSIM_API void SetLanguagePackDirName(const MCHAR* name);
// Registered handlers (all codes).
MAXSIM_API int NotificationCount();
// The scene's nodes: a new node below parent (null: the root) referring to object (not owned);
// DeleteNode broadcasts NOTIFY_SCENE_PRE_DELETED_NODE with the node, then removes it and its
// children.
MAXSIM_API INode* NewNode(INode* parent, Object* object);
MAXSIM_API void DeleteNode(INode* node);
MAXSIM_API INode* RootNode();
// The flags of every immediate redraw since Reset, oldest first.
MAXSIM_API int RedrawCount();
MAXSIM_API unsigned RedrawFlags(int i);
// The text every "CustEdit" control holds (empty by default); the interfaces not released yet.
MAXSIM_API void SetCustEditText(const MCHAR* text);
MAXSIM_API int CustEditsHeld();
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
// Deletes a host material: its weak holders drop it, the library and the nodes forget it.
MAXSIM_API void DeleteMtl(Mtl* mtl);
// The host's shut-down: every holder that asked for it drops its reference.
MAXSIM_API void ShutDownRefs();
// Deletes every host material and empties the library.
MAXSIM_API void ResetMaterials();
// The defaults, no handlers, an empty scene.
MAXSIM_API void Reset();

}  // namespace maxsim
