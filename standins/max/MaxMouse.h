// The host's mouse input as plug-ins receive it: the messages and flags, the creation call-back
// an object gives while it is created, the command mode a plug-in makes current and the mouse
// call-back that mode hands out. Header-only: the plug-in implements them, the host calls them.
#pragma once

#include "standins/max/MaxMesh.h"
#include "standins/max/MaxSdk.h"
#include "standins/max/MaxView.h"

inline constexpr int MOUSE_ABORT = 0;
inline constexpr int MOUSE_POINT = 1;
inline constexpr int MOUSE_MOVE = 2;
inline constexpr int MOUSE_DBLCLICK = 3;
inline constexpr int MOUSE_FREEMOVE = 6;
inline constexpr int MOUSE_PROPCLICK = 8;
inline constexpr int MOUSE_SHIFT = 1;
inline constexpr int MOUSE_CTRL = 2;
inline constexpr int MOUSE_LBUTTON = 8;

// Answers of a creation call-back.
inline constexpr int CREATE_CONTINUE = 1;
inline constexpr int CREATE_STOP = 0;
inline constexpr int CREATE_ABORT = -1;

// The call-back of an object being created; mat is the node's transform, set by the object.
class CreateMouseCallBack {
public:
    virtual ~CreateMouseCallBack() = default;
    virtual int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) = 0;
    // Whether the host starts the next object of the class once this one ended.
    virtual BOOL StartNewCreation() { return TRUE; }
    virtual BOOL TolerateOrthoMode() { return FALSE; }
};

// The call-back of a command mode; hwnd is the viewport window.
class MouseCallBack {
public:
    virtual ~MouseCallBack() = default;
    virtual int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) = 0;
    virtual BOOL TolerateOrthoMode() { return FALSE; }
};

// What the host does with the selection when a mode becomes current: CHANGE_FG_SELECTED (1).
class ChangeForegroundCallback;
inline ChangeForegroundCallback* const CHANGE_FG_SELECTED = reinterpret_cast<ChangeForegroundCallback*>(1);

class CommandMode {
public:
    virtual ~CommandMode() = default;
    virtual int Class() = 0;
    virtual int SuperClass() { return 0; }
    virtual int ID() = 0;
    // The call-back of the mode and the points of one interaction.
    virtual MouseCallBack* MouseProc(int* numPoints) = 0;
    virtual ChangeForegroundCallback* ChangeFGProc() = 0;
    virtual BOOL ChangeFG(CommandMode* oldMode) = 0;
    virtual void EnterMode() = 0;
    virtual void ExitMode() = 0;
};
