// MaxUtilObj: opening and closing a utility in the utility panel.
#include "hosts/max/MaxUtilObj.h"

#include "core/tools/Util.h"
#include "hosts/max/MaxDisplayHelper.h"
#include "hosts/max/MaxMouse.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxScene.h"

MaxUtilObj::MaxUtilObj() : master(this, kOwnMaster) {}

MaxUtilObj::~MaxUtilObj() { master.DetachObj(); }

void MaxUtilObj::BeginEditParams(Interface* hostIp, IUtil* hostIu)
{
    ip = hostIp;
    iu = hostIu;
    MaxScene* scene = MaxScene::Get();
    Util& util = UtilM();
    if (scene) {
        scene->ReAllocFocus(util.ShortKey());
        SSlave<Scene> handle;
        handle = static_cast<Scene*>(scene);
        util.IniScene(handle);
    }
    util.FocusOptTags();
    // A utility whose own IniUtil made no panel gets it now, before its pages open.
    if (!PanelM()) util.IniPanel();
    if (MaxNumPanel* panel = PanelM()) {
        panel->BeginEditUtil();
        panel->Enable(false);
    }
    if (MaxMouseCallBack* cb = MaxMouseCallBack::Get()) cb->SetUtil(master);
    MaxCommandMode* mode = MaxCommandMode::Get();
    if (mode) mode->SetUtil(master);
    if (hostIp && mode) hostIp->SetCommandMode(mode);
    ToolDisplayHelper::Show();
}

void MaxUtilObj::EndEditParams(Interface* hostIp, IUtil*)
{
    ToolDisplayHelper::Remove();
    // Let go first, so that the mode's end does not close the utility again.
    MaxCommandMode* mode = MaxCommandMode::Get();
    if (mode) mode->ClearUtil();
    if (hostIp && mode) hostIp->DeleteMode(mode);
    if (MaxMouseCallBack* cb = MaxMouseCallBack::Get()) cb->ClearUtil();
    if (MaxNumPanel* panel = PanelM()) panel->EndEditUtil();
    if (MaxScene* scene = MaxScene::Get()) scene->ResetFocus();
    Util& util = UtilM();
    util.UnfocusOptTags();
    util.IniScene(SSlave<Scene>());
    if (hostIp) hostIp->RedrawViews(hostIp->GetTime(), REDRAW_NORMAL);
    iu = nullptr;
}

void MaxUtilObj::EndCommandMode()
{
    if (MaxCommandMode* mode = MaxCommandMode::Get()) mode->ClearUtil();
    if (iu) iu->CloseUtility();
}
