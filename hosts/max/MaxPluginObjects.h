// The per-class host objects and utilities: MaxObj_<X> for each object row of KALDO_MAX_CLASSES
// and MaxUtilObj_<X> for each utility row, each holding its core class by value, and the host-heap
// creation the descriptors' Create uses.
//
//   MaxObjT<X, Desc>       a MaxObject holding X: its block made by Desc's descriptor, then IniObj
//   MaxUtilObjT<X>         a MaxUtilObj holding X, then IniUtil
//   CreateHostObject<T>    storage from the host heap (nothrow), zero-filled, T built in it
#pragma once

#include <cstring>
#include <new>

#include "core/scene/GObj.h"
#include "core/tools/Util.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxObject.h"
#include "hosts/max/MaxUtilObj.h"

// Made in this order: the MaxObject part, X, the block (reference 0), X's IniObj; X goes first.
template <class X, ClassDesc2* (*Desc)()>
class MaxObjT : public MaxObject {
public:
    MaxObjT()
    {
        Desc()->MakeAutoParamBlocks(this);
        m_obj.IniObj();
        // IniObj prepares the panel afresh: it works on the object's block, which starts from the
        // new object's values.
        if (MaxNumPanel* panel = PanelM()) {
            panel->SetParamBlock(pblock);
            panel->WriteParamBlock();
        }
    }
    // Handles read null before X goes.
    ~MaxObjT() override { ThisSM()->DetachObj(); }
    void GetClassName(WStr& s) override { s = Desc()->ClassName(); }
    Class_ID ClassID() override { return Desc()->ClassID(); }
    const MaxNumPanel* Panel() const override { return dynamic_cast<MaxNumPanel*>(const_cast<X&>(m_obj).PanelM()); }
    MaxNumPanel* PanelM() override { return dynamic_cast<MaxNumPanel*>(m_obj.PanelM()); }
    const GObj& GObjC() const override { return m_obj; }
    GObj& GObjM() override { return m_obj; }
    GObj* GObjP() const override { return const_cast<X*>(&m_obj); }
    ClassDesc2* ClassDescP() override { return Desc(); }

    X m_obj;
};

// Made in this order: the MaxUtilObj part, X, X's IniUtil; no block.
template <class X>
class MaxUtilObjT : public MaxUtilObj {
public:
    MaxUtilObjT() { m_util.IniUtil(); }
    ~MaxUtilObjT() override { ThisSM()->DetachObj(); }
    const MaxNumPanel* Panel() const override { return dynamic_cast<MaxNumPanel*>(const_cast<X&>(m_util).PanelM()); }
    MaxNumPanel* PanelM() override { return dynamic_cast<MaxNumPanel*>(m_util.PanelM()); }
    const Util& UtilC() const override { return m_util; }
    Util& UtilM() override { return m_util; }
    Util* UtilP() const override { return const_cast<X*>(&m_util); }

    X m_util;
};

// A new T on the host heap, zero-filled before it is built; null (nothing built) when the heap
// has no memory. The host deletes it through DeleteThis.
template <class T>
T* CreateHostObject()
{
    void* storage = T::operator new(sizeof(T), std::nothrow);
    if (!storage) return nullptr;
    std::memset(storage, 0, sizeof(T));
    return ::new (storage) T();
}

#define KALDO_MAX_DECLARE_OBJ_O(X) \
    class X;                       \
    using MaxObj_##X = MaxObjT<X, &X##_GetClassDesc>;
#define KALDO_MAX_DECLARE_OBJ_U(X) \
    class X;                       \
    using MaxUtilObj_##X = MaxUtilObjT<X>;
#define KALDO_MAX_DECLARE_OBJ(X, kind, a, b, pub, category, name) KALDO_MAX_DECLARE_OBJ_##kind(X)
KALDO_MAX_CLASSES(KALDO_MAX_DECLARE_OBJ)
#undef KALDO_MAX_DECLARE_OBJ
#undef KALDO_MAX_DECLARE_OBJ_O
#undef KALDO_MAX_DECLARE_OBJ_U
