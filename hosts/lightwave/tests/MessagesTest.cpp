// The message queue: order and kinds through the host's message functions, the cut of long
// texts at 255 bytes on a UTF-8 boundary, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "hosts/lightwave/Messages.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"

// Gives the tests a queue with nothing in it and a host whose message functions record what is
// shown. The tests read the queue through msg and the shown messages through m_host.
class MessagesTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        SetGlobalFunc(&LwHost::Global);
        // GetMessage takes one text off per call and returns null once the queue is empty, which
        // ends the loop. Without the drain, texts queued earlier would upset the counts and the
        // order checked below.
        while (msg.GetMessage()) {}
    }
    LwHost m_host;
};

TEST_F(MessagesTest, OneHelpShowsTheQueueInOrderByKindAndEmptiesIt)
{
    EXPECT_TRUE(msg.AddMessageToQueue(Messages::kWarning, "w"));
    EXPECT_TRUE(msg.AddMessageToQueue(Messages::kError, "e"));
    EXPECT_TRUE(msg.AddMessageToQueue(Messages::kInfo, "i"));
    // Reading the kind only peeks at the oldest entry: all three messages are still there for
    // DrawMessages.
    EXPECT_EQ(msg.GetMessageType(), Messages::kWarning);
    msg.DrawMessages();
    ASSERT_EQ(m_host.Messages().size(), 3u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Warning);
    EXPECT_EQ(m_host.Messages()[0].text, "w");
    EXPECT_EQ(m_host.Messages()[1].kind, LwHost::Error);
    EXPECT_EQ(m_host.Messages()[1].text, "e");
    EXPECT_EQ(m_host.Messages()[2].kind, LwHost::Info);
    EXPECT_EQ(m_host.Messages()[2].text, "i");
    for (const LwHost::Message& m : m_host.Messages()) EXPECT_EQ(m.text2, "");
    EXPECT_EQ(msg.Count(), 0);
    EXPECT_EQ(msg.GetMessageType(), -1);
}

TEST_F(MessagesTest, AnEmptyQueueGivesNullAndShowsNothing)
{
    EXPECT_EQ(msg.GetMessage(), nullptr);
    EXPECT_EQ(msg.GetMessageType(), -1);
    msg.DrawMessages();
    EXPECT_TRUE(m_host.Messages().empty());
}

TEST_F(MessagesTest, LongTextsAreCutAt255BytesOnACodePointBoundary)
{
    struct Case {
        std::string text, shown;
    } cases[] = {
        {std::string(300, 'a'), std::string(255, 'a')},
        {std::string(254, 'a') + "\xC3\xA9", std::string(254, 'a')},
        {std::string(253, 'a') + "\xC3\xA9", std::string(253, 'a') + "\xC3\xA9"},
        {std::string(253, 'a') + "\xE2\x82\xAC", std::string(253, 'a')},
        {std::string(255, 'a'), std::string(255, 'a')},
    };
    // The cut drops a whole character rather than splitting it. 254 letters and a two-byte
    // character make 256 bytes, so 254 remain; 253 letters and the same character make exactly 255
    // and stay whole; 253 and a three-byte character make 256 and fall back to 253.
    for (const Case& c : cases) {
        ASSERT_TRUE(msg.AddMessageToQueue(Messages::kInfo, c.text.c_str()));
        const char* got = msg.GetMessage();
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(std::string(got), c.shown) << c.text.size();
    }
}

TEST_F(MessagesTest, KindsOutsideTheThreeAndNullTextsAreRefused)
{
    EXPECT_FALSE(msg.AddMessageToQueue(-1, "x"));
    EXPECT_FALSE(msg.AddMessageToQueue(3, "x"));
    EXPECT_FALSE(msg.AddMessageToQueue(Messages::kInfo, nullptr));
    EXPECT_EQ(msg.Count(), 0);
    // DrawMessage goes to the host at once without the queue, so it needs its own refusals; the
    // valid call below shows that the host would have recorded a message.
    Messages::DrawMessage(3, "x");
    Messages::DrawMessage(Messages::kInfo, nullptr);
    EXPECT_TRUE(m_host.Messages().empty());
    Messages::DrawMessage(Messages::kError, "now");
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Error);
}
