// The fixture of the adapter's tests that need the plug-in started in the stand-in host: a
// temporary home, the host, the active document and its scene; objects added at the end of a
// parent's children.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

class C4dPluginFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string m = KALDO_C4D_MODULE;
        m_host.pluginPath = m.substr(0, m.rfind('/'));
        ASSERT_TRUE(PluginStart());
        doc = GetActiveDocument();
        ASSERT_NE(doc, nullptr);
        scene = C4dScene::FindSceneDefer(doc);
    }
    void TearDown() override
    {
        PluginEnd();
        m_host.End();
        EXPECT_EQ(BaseLink::LiveLinks(), 0);
    }

    // A new object of type at the end of parent's children (or of the top level) in the document
    // in (the active one without it).
    BaseObject* Add(Int32 type, const char* name, BaseObject* parent = nullptr, BaseDocument* in = nullptr)
    {
        BaseDocument* d = in ? in : doc;
        BaseObject* op = BaseObject::Alloc(type);
        op->SetName(String(name));
        BaseObject* last = nullptr;
        for (BaseObject* c = parent ? parent->GetDown() : d->GetFirstObject(); c; c = c->GetNext()) last = c;
        d->InsertObject(op, parent, last);
        return op;
    }

    TempHome m_home;
    C4dHost m_host;
    BaseDocument* doc = nullptr;
    C4dScene* scene = nullptr;
};
