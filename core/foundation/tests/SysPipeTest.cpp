// The message pipe's queues: nothing is kept while not connected, messages go and come oldest
// first, copies are independent; no pipe on POSIX.
#include "core/foundation/SysPipe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A pipe whose "other end" is the test: it connects by hand and loops sent messages back.
class LoopPipe : public SysPipe {
public:
    LoopPipe() : SysPipe(L"loop", SysPipe_Server, 64) {}
    ~LoopPipe() override { StopAndWait(); }
    int Main() override { return 0; }
    void SetConnected(bool on) { m_connected = on; }
    int Outgoing() const { return m_outgoing.Count(); }
    void LoopBack()
    {
        Lock lock(m_mutex);
        while (m_outgoing.Count() > 0) {
            auto* m = new BSysPipeData;
            m->MoveFrom(*m_outgoing[0]);
            m_outgoing.Delete(0);
            m_incoming.Move(m, 8);
        }
    }
};

std::string Text(const BSysPipeData& d) { return std::string(reinterpret_cast<const char*>(d.Data()), d.Length()); }

}  // namespace

TEST(SysPipeTest, QueuesOnlyWhileConnected)
{
    LoopPipe pipe;
    EXPECT_EQ(pipe.BufferSize(), 64);
    EXPECT_EQ(pipe.Type(), SysPipe_Server);
    EXPECT_FALSE(pipe.IsConnected());
    pipe.Add(BSysPipeData("a", 1));
    pipe.Move(new BSysPipeData("b", 1));  // deleted, not leaked
    EXPECT_EQ(pipe.Outgoing(), 0);
    BSysPipeData out;
    EXPECT_FALSE(pipe.Exclude(out));

    pipe.SetConnected(true);
    BSysPipeData first("one", 3);
    pipe.Add(first);
    first.Set("xxx", 3);  // the queued copy keeps its bytes
    pipe.Move(new BSysPipeData("two", 3));
    pipe.Move(nullptr);
    EXPECT_EQ(pipe.Outgoing(), 2);
    EXPECT_FALSE(pipe.Exclude(out));
    pipe.LoopBack();
    ASSERT_TRUE(pipe.Exclude(out));
    EXPECT_EQ(Text(out), "one");
    ASSERT_TRUE(pipe.Exclude(out));
    EXPECT_EQ(Text(out), "two");
    EXPECT_FALSE(pipe.Exclude(out));
    EXPECT_EQ(Text(out), "two");  // a failed Exclude leaves the message alone

    // Received messages wait while disconnected and are there again on the next connection.
    pipe.Add(BSysPipeData("three", 5));
    pipe.LoopBack();
    pipe.SetConnected(false);
    EXPECT_FALSE(pipe.Exclude(out));
    pipe.SetConnected(true);
    ASSERT_TRUE(pipe.Exclude(out));
    EXPECT_EQ(Text(out), "three");
    BSysPipeData empty(nullptr, 4);
    EXPECT_EQ(empty.Length(), 0);
}

#if !defined(_WIN32)
TEST(SysPipeTest, NoPipeOnPosix) { EXPECT_EQ(SysPipe::CreateNew(L"x", SysPipe_Client, 16), nullptr); }
#endif
