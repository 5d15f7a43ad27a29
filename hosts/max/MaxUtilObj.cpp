// MaxUtilObj: opening and closing a utility in the utility panel.
#include "hosts/max/MaxUtilObj.h"

#include "core/tools/Util.h"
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
    if (auto* editIp = dynamic_cast<IObjParam*>(hostIp); editIp && s_util_mode) editIp->SetCommandMode(s_util_mode);
}

void MaxUtilObj::EndEditParams(Interface* hostIp, IUtil*)
{
    if (auto* editIp = dynamic_cast<IObjParam*>(hostIp); editIp && s_util_mode) editIp->DeleteMode(s_util_mode);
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
    if (iu) iu->CloseUtility();
}
