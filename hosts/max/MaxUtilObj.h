// MaxUtilObj: the host utility that holds one core utility while the utility panel shows it. Open,
// its panel's pages are in the utility panel (disabled until the first click), the scene's focus
// class is the utility's and the utility works in the one MaxScene. Its own master, like
// MaxObject; the per-class subclasses (MaxUtilObj_<X>) hold the utility by value.
#pragma once

#include "core/foundation/SMasterSlave.h"
#include "standins/max/MaxPlugin.h"

class MaxNumPanel;
class Util;

class MaxUtilObj : public UtilityObj, public SHandleObj {
public:
    MaxUtilObj();
    ~MaxUtilObj() override;

    void BeginEditParams(Interface* ip, IUtil* iu) override;
    void EndEditParams(Interface* ip, IUtil* iu) override;
    void SelectionSetChanged(Interface*, IUtil*) override {}
    void DeleteThis() override { delete this; }

    bool IsThisSM() const override { return true; }
    const SMaster<MaxUtilObj>* ThisSMC() const override { return &master; }
    const SSlave<MaxUtilObj>* ThisSLC() const override { return &master; }
    SMaster<MaxUtilObj>* ThisSM() override { return &master; }
    SSlave<MaxUtilObj>* ThisSL() override { return &master; }
    virtual const MaxNumPanel* Panel() const = 0;
    virtual MaxNumPanel* PanelM() = 0;
    virtual const Util& UtilC() const = 0;
    virtual Util& UtilM() = 0;
    virtual Util* UtilP() const = 0;

    // The host left the command mode while the utility is open: the mode lets go of the utility,
    // then the utility panel closes it.
    void EndCommandMode();
    // One host message as a core event, then Modify (not for a hover); false for a cancel and
    // for a message it does not take.
    virtual bool MouseProc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m);

    SMaster<MaxUtilObj> master;
    Interface* ip = nullptr;
    IUtil* iu = nullptr;
};

// What a descriptor's Create gave for a utility class, as the host takes it.
inline MaxUtilObj* AsMaxUtilObj(void* made)
{
    return made ? dynamic_cast<MaxUtilObj*>(static_cast<UtilityObj*>(made)) : nullptr;
}
