// The plug-in object tests' fixture: the plug-in initialised with its description table, the
// command panel's rollup window, objects made through the table and put into nodes; the scene's
// objects go before the plug-in shuts down.
#pragma once

#include "core/cell/values/ValueCells.h"
#include "core/objects/host/BoxObj.h"
#include "core/tools/RectTool.h"
#include "hosts/max/MaxObject.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/MaxPluginObjects.h"
#include "hosts/max/tests/MaxSceneTestSupport.h"
#include "standins/max/MaxCustCtrl.h"

class MaxObjectTest : public MaxSceneTest {
protected:
    void SetUp() override
    {
        MaxSceneTest::SetUp();
        MaxPluginDescTable::Get().Init();
        InstallCustomControls();
        maxsim::SetCommandPanelRollup(&rollup);
    }
    void TearDown() override
    {
        maxsim::SetCommandPanelRollup(nullptr);
        // The host's objects (and the core objects they hold) go while the plug-in still runs.
        maxsim::Reset();
        MaxSceneTest::TearDown();
    }
    // A new object of the class through the description table (not in a node).
    static MaxObject* NewObject(unsigned long long key)
    {
        return AsMaxObject(MaxPluginDescTable::Get().CreatePluginObject(key));
    }
    // obj in a new node below the root (the scene takes it), bound as the host's first query
    // binds it.
    static INode* NodeOf(MaxObject* obj, const wchar_t* name)
    {
        INode* node = GetCOREInterface()->CreateObjectNode(obj);
        node->SetName(name);
        obj->RefreshWrap(node, 16);
        return node;
    }
    // A box's size in its block (X, Y: 1339, 1336 of the parameter table; depth type 1415 at 1,
    // 3D), read back; the depth into the tool's own depth cell.
    static void SizeBox(MaxObject* box, float x, float y, float depth)
    {
        box->pblock->SetValue(ParamID(1339), 0, x);
        box->pblock->SetValue(ParamID(1336), 0, y);
        box->pblock->SetValue(ParamID(1415), 0, 1);
        box->SyncFromParamBlock();
        auto& core = static_cast<BoxObj&>(box->GObjM());
        Tag* d = core.ToolP() ? core.ToolP()->DepthTagP() : nullptr;
        if (auto* cell = d ? dynamic_cast<DblCell*>(d->Value()) : nullptr) cell->ValueM() = depth;
        core.DirtyRecur();
    }
    // As the host lets an object go.
    static void Free(MaxObject* obj)
    {
        obj->DeleteAllRefsFromMe();
        obj->DeleteThis();
    }

    IRollupWindow rollup;
};
