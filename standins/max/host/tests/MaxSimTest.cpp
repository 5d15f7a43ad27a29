#include <gtest/gtest.h>

#include <vector>

#include "standins/max/MaxSim.h"
#include "standins/max/host/MaxHost.h"

namespace {

std::vector<int> g_calls;

void Record(void* param, NotifyInfo* info) { g_calls.push_back(*static_cast<int*>(param) * 1000 + info->intcode); }

TEST(MaxSim, NotificationsInRegistrationOrder)
{
    maxsim::Reset();
    g_calls.clear();
    int one = 1, two = 2;
    EXPECT_EQ(RegisterNotification(&Record, &one, NOTIFY_SCENE_UNDO), 1);
    EXPECT_EQ(RegisterNotification(&Record, &two, NOTIFY_SCENE_UNDO), 1);
    EXPECT_EQ(RegisterNotification(&Record, &one, NOTIFY_SCENE_UNDO), 1);  // kept once
    EXPECT_EQ(RegisterNotification(&Record, &one, NOTIFY_SCENE_REDO), 1);
    EXPECT_EQ(RegisterNotification(nullptr, &one, NOTIFY_SCENE_REDO), 0);
    EXPECT_EQ(maxsim::NotificationCount(), 3);
    BroadcastNotification(NOTIFY_SCENE_UNDO);
    BroadcastNotification(NOTIFY_SCENE_PRE_DELETED_NODE);
    EXPECT_EQ(g_calls, (std::vector<int>{1000 + 0x61, 2000 + 0x61}));
    EXPECT_EQ(UnRegisterNotification(&Record, &one, NOTIFY_SCENE_UNDO), 1);
    EXPECT_EQ(UnRegisterNotification(&Record, &one, NOTIFY_SCENE_UNDO), 0);
    g_calls.clear();
    BroadcastNotification(NOTIFY_SCENE_UNDO);
    BroadcastNotification(NOTIFY_SCENE_REDO);
    EXPECT_EQ(g_calls, (std::vector<int>{2000 + 0x61, 1000 + 0x62}));
    maxsim::Reset();
    EXPECT_EQ(maxsim::NotificationCount(), 0);
}

TEST(MaxSim, UnitsLanguageAndStrings)
{
    maxsim::Reset();
    EXPECT_DOUBLE_EQ(GetMasterScale(UNITS_METERS), 1.0);
    maxsim::SetMasterScale(0.01);
    EXPECT_DOUBLE_EQ(GetMasterScale(UNITS_METERS), 0.01);
    EXPECT_DOUBLE_EQ(GetMasterScale(UNITS_CENTIMETERS), 1.0);
    EXPECT_EQ(GetMasterScale(99), 0.0);
    EXPECT_STREQ(GetLanguagePackDirName(), L"en-US");
    maxsim::SetLanguagePackDirName(L"de-DE");
    EXPECT_STREQ(GetLanguagePackDirName(), L"de-DE");
    maxsim::Reset();
    EXPECT_STREQ(GetLanguagePackDirName(), L"en-US");
    EXPECT_EQ(GetCOREInterface(), GetCOREInterface7());
    EXPECT_EQ(GetCOREInterface()->GetMAXHWnd(), nullptr);

    WStr text(L"KALDO");
    text += L" 5.51";
    EXPECT_STREQ(text.data(), L"KALDO 5.51");
    EXPECT_EQ(text.Length(), 10);
    text = text.data() + 6;  // from inside itself
    EXPECT_STREQ(text.data(), L"5.51");
    WStr empty;
    EXPECT_STREQ(empty.data(), L"");
    EXPECT_EQ(MaxHost::Utf8(L"a\u00e9\U0001F600"), "a\xc3\xa9\xf0\x9f\x98\x80");
    const wchar_t lone[] = {wchar_t(0xD800), L'x', 0};
    EXPECT_EQ(MaxHost::Utf8(lone), "\xef\xbf\xbdx");
}

struct Counted : MaxHeapOperators {
    int value = 7;
};

TEST(MaxSim, HostHeapCountsItsObjects)
{
    const long allocations = MaxHeapOperators::Allocations(), frees = MaxHeapOperators::Frees();
    Counted* c = new Counted();
    EXPECT_EQ(MaxHeapOperators::Allocations(), allocations + 1);
    delete c;
    EXPECT_EQ(MaxHeapOperators::Frees(), frees + 1);
}

TEST(MaxHostLoading, RefusesWithoutSandboxOrModule)
{
    MaxHost host;
    std::string error;
    EXPECT_FALSE(host.Load("/nonexistent/kaldo_max.so", error));
    EXPECT_EQ(error, "no sandbox");
}

}  // namespace
