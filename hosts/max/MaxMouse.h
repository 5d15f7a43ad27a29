// The plug-in's one creation call-back, one command mode and one mouse call-back. They repair the
// host's button sequence, forward every message to the object's or the utility's MouseProc and
// keep the edited node on the core object's system (mat x ref_tm). Made by the load routine
// (MaxMouseLoad), gone at unload; handles that read null make them answer as if idle.
#pragma once

#include "core/foundation/SMasterSlave.h"
#include "standins/max/MaxMouse.h"

class MaxObject;
class MaxUtilObj;

// What MaxObject::MouseProc answers.
enum e_MaxMouseResult : int {
    MAX_MOUSE_CONTINUE = 0,
    MAX_MOUSE_DONE = 1,
    MAX_MOUSE_ENDED = 2,
    MAX_MOUSE_REFUSED = 3,
};

class MaxCreateMouseCallBack : public CreateMouseCallBack {
public:
    // CREATE_CONTINUE, CREATE_STOP or CREATE_ABORT from the object's answer; a cancel or free
    // move while the button is down first delivers the release the host left out. While the object
    // waits for a click (created, its tool phased, nothing built yet) a release continues and a
    // move with the button up reaches it as a free move.
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;
    BOOL StartNewCreation() override;

    void SetObject(SSlave<MaxObject> object) { obj = object; }
    void ClearObject() { obj = SSlave<MaxObject>(); }
    // Null outside the loaded span.
    static MaxCreateMouseCallBack* Get();

    SSlave<MaxObject> obj;
    int start_new = 1;
    bool button_down = false;
};

class MaxMouseCallBack : public MouseCallBack {
public:
    // A move or release without a press first gets the press; a double click is press, release,
    // press, release. 1 when the message was taken, 0 when the interaction ended.
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
    BOOL TolerateOrthoMode() override { return TRUE; }

    // The object's ref_tm becomes its node's transform at the editing interface's time.
    void SetObject(SSlave<MaxObject> object);
    void ClearObject() { obj = SSlave<MaxObject>(); }
    void SetUtil(SSlave<MaxUtilObj> utility) { util = utility; }
    void ClearUtil() { util = SSlave<MaxUtilObj>(); }
    static MaxMouseCallBack* Get();

    SSlave<MaxObject> obj;
    SSlave<MaxUtilObj> util;
    bool button_down = false;
};

class MaxCommandMode : public CommandMode {
public:
    static constexpr int kClass = 10;
    static constexpr int kId = 0x32330091;

    int Class() override { return kClass; }
    int ID() override { return kId; }
    MouseCallBack* MouseProc(int* numPoints) override;
    ChangeForegroundCallback* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    // The edited object's EndMouseMode, the open utility's EndCommandMode.
    void ExitMode() override;

    void SetObject(SSlave<MaxObject> object) { obj = object; }
    void ClearObject() { obj = SSlave<MaxObject>(); }
    void SetUtil(SSlave<MaxUtilObj> utility) { util = utility; }
    void ClearUtil() { util = SSlave<MaxUtilObj>(); }
    static MaxCommandMode* Get();

    SSlave<MaxObject> obj;
    SSlave<MaxUtilObj> util;
};

void MaxMouseLoad();
void MaxMouseUnload();
