// The boolean's callers when memory runs short, tried at each allocation in turn: nothing reaches
// the host (no removal, no write) and the volumes keep their faces; once nothing fails the host
// gets what a plain run gives it.
#include "core/foundation/Log.h"
#include "core/mesh/tests/VolumeFixtures.h"
#include "core/scene/tests/GObjEditHost.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gobj_test;
using volume_test::AddHostFaces;
using volume_test::AddMeshFaces;
using volume_test::BoxFaces;

namespace {

struct LogTo {
    std::string old;
    explicit LogTo(const std::string& path) : old(g_log_path.Text()) { g_log_path.SetString(path.c_str()); }
    ~LogTo() { g_log_path.SetString(old.c_str()); }
};

// The unit cube (elements 0..5) and the box 0.5..1.5 (elements 6..11) as separate volumes.
void TwoBoxes(RecElements& host)
{
    AddHostFaces(host, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
    AddHostFaces(host, BoxFaces(V3(0.5, 0.5, 0.5), V3(1.5, 1.5, 1.5)));
}

}  // namespace

TEST(GObjBooleanFail, BoolVolumesShortOfMemoryChangesNothing)
{
    TempHome home;
    const LogTo log(home / "boolean.log");
    RecElements refHost;
    TwoBoxes(refHost);
    GObj ref(refHost);
    ref.AllocVolumesUV(false, false);
    ref.BoolVolumes(1, RTBOOL_SUB, 1, 1e-6);
    ASSERT_GT(refHost.polCorners.size(), 6u);
    int k = 0;
    for (;; ++k) {
        RecElements host;
        TwoBoxes(host);
        host.removed.ReAllocMem(64);  // the host's own record allocates nothing
        GObj obj(host);
        ASSERT_TRUE(obj.AllocVolumesUV(false, false));
        SetAllocFailAfter(k);
        obj.BoolVolumes(1, RTBOOL_SUB, 1, 1e-6);
        if (SetAllocFailAfter(-1) >= 0) {
            EXPECT_EQ(host.Removed(), refHost.Removed());
            EXPECT_EQ(host.polCorners, refHost.polCorners);
            break;
        }
        ASSERT_TRUE(host.Removed().empty()) << k;
        ASSERT_EQ(host.polWrites, 0) << k;
        // The tool is a volume again, with its six faces.
        ASSERT_EQ(obj.VolumeCount(), 2) << k;
        ASSERT_EQ(obj.m_volumes->objs[1]->pols.Count(), 6) << k;
        EXPECT_EQ(volume_test::VolumesFault(*obj.m_volumes), "") << k;
    }
    EXPECT_GT(k, 100);
}

TEST(GObjBooleanFail, WriteShortOfMemoryWritesNothing)
{
    TempHome home;
    const LogTo log(home / "boolean.log");
    for (const int reduce : {0, 1}) {
        RecElements refOwn, refOther;
        AddHostFaces(refOther, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
        GObj refTarget(refOther);
        refTarget.AllocVolumesUV(false, false);
        GObj refObj(refOwn);
        AddMeshFaces(refObj.m_polys, BoxFaces(V3(0.5, 0.5, 0.5), V3(2, 2, 2)));
        refObj.WriteLegacy(RTBOOL_ADD, false, 0.01, reduce, &refTarget, PlaneXY(), false, 1e-6, nullptr);
        ASSERT_EQ(refOther.polWrites, 1);
        int k = 0;
        for (;; ++k) {
            RecElements own, other;
            AddHostFaces(other, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
            other.removed.ReAllocMem(64);  // the host's own record allocates nothing
            GObj target(other);
            ASSERT_TRUE(target.AllocVolumesUV(false, false));
            GObj obj(own);
            AddMeshFaces(obj.m_polys, BoxFaces(V3(0.5, 0.5, 0.5), V3(2, 2, 2)));
            SetAllocFailAfter(k);
            obj.WriteLegacy(RTBOOL_ADD, false, 0.01, reduce, &target, PlaneXY(), false, 1e-6, nullptr);
            if (SetAllocFailAfter(-1) >= 0) {
                EXPECT_EQ(other.Removed(), refOther.Removed());
                EXPECT_EQ(other.polCorners, refOther.polCorners);
                break;
            }
            ASSERT_TRUE(other.Removed().empty()) << reduce << " " << k;
            ASSERT_EQ(other.polWrites + own.polWrites, 0) << reduce << " " << k;
        }
        EXPECT_GT(k, 100);
    }
}
