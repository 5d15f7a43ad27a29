// The fixture of the tests that drive an object's own panel in the stand-in host: objects made
// and initialised, their bound rows (top level and in horizontal groups) with ids and paths, the
// host's enabling query and a cache's closure and volume.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"

// A bound row of an object's own panel.
struct Bound {
    int id, count;
    std::string path, label;
};

class C4dObjectRows : public C4dPluginFixture {
protected:
    C4dObject* Bridge(BaseObject* op) { return C4dWrap::BridgeOf(op); }
    // op's object, initialised.
    BaseObject* Made(Int32 type, BaseObject* parent = nullptr)
    {
        BaseObject* op = Add(type, "obj", parent);
        Bridge(op)->InitGObj(op);
        return op;
    }
    C4dNumPanel* PanelOf(BaseObject* op) { return dynamic_cast<C4dNumPanel*>(Bridge(op)->PanelM()); }
    // The rows with a path, top level and in horizontal groups, in order.
    std::vector<Bound> Rows(BaseObject* op)
    {
        std::vector<Bound> out;
        const C4dNumPanel* panel = PanelOf(op);
        if (!panel) return out;
        auto take = [&](const HCell* cell) {
            const auto* row = dynamic_cast<const C4dControl*>(cell);
            if (row && row->Path().Count() > 0 && row->Path().m_text.Text()[0])
                out.push_back({row->ItemId(), row->WindowIdCount(), row->Path().m_text.Text(), row->Label().Text()});
        };
        for (int i = 0; i < panel->ChildCount(); ++i) {
            take(panel->ChildAt(i));
            for (int k = 0; k < panel->ChildAt(i)->ChildCount(); ++k) take(panel->ChildAt(i)->ChildAt(k));
        }
        return out;
    }
    static const Bound* At(std::vector<Bound>&&, const std::string&) = delete;
    static const Bound* At(const std::vector<Bound>& rows, const std::string& path)
    {
        for (const Bound& b : rows)
            if (b.path == path) return &b;
        return nullptr;
    }
    bool Enabled(BaseObject* op, int id) { return Bridge(op)->GetDEnabling(op, DescID(id), GeData(), 0, nullptr); }
    // A real the user sets at the row of path, and what the export then shows, twice.
    struct RealCase {
        BaseObject* op;
        const char* path;
        double set, want;
    };
    void ExpectExported(const RealCase& r)
    {
        const std::vector<Bound> rows = Rows(r.op);
        const Bound* b = At(rows, r.path);
        ASSERT_NE(b, nullptr) << r.path;
        ASSERT_TRUE(m_host.SetParameterByUser(r.op, b->id, GeData(Float(r.set)))) << r.path;
        BaseContainer* data = r.op->GetDataInstance();
        PanelOf(r.op)->ExportToPanel(data);
        EXPECT_EQ(data->GetFloat(b->id), r.want) << r.path << " " << r.set;
        PanelOf(r.op)->ExportToPanel(data);
        EXPECT_EQ(data->GetFloat(b->id), r.want) << r.path << " " << r.set << ", exported again";
    }
    // The cache's volume when it is one closed polygon object; -1 otherwise.
    static double Volume(BaseObject* cache)
    {
        auto* poly = dynamic_cast<PolygonObject*>(cache);
        double v = 0;
        if (!poly || !ClosedWithVolume(*poly, v)) return -1;
        return std::fabs(v);
    }
};
