// The support commands on the test host: their keys and registration, the reset question with its
// answers, and the pages opened only with an address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/foundation/Crc.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/commands/SupportCommands.h"
#include "testing/cells/RegisteredClassTable.h"
#include "testing/host/TestSysIO.h"
#include "testing/host/WebPageRecorder.h"

namespace {

// A label table with a single entry; any other key gives null, the sign for no translation here.
const char* Translate(const char* key)
{
    return std::string(key) == "Reset KALDO options to default?" ? "Optionen zuruecksetzen?" : nullptr;
}

class SupportCommands : public ::testing::Test {
protected:
    void SetUp() override { TheTestSysIO().Reset(); }
    void TearDown() override
    {
        // The tree and the record are held globally and would otherwise carry changed options into
        // the next test.
        FreeOptions();
        TheTestSysIO().Reset();
    }
    // The commands never look at their scene (an incomplete type here).
    Scene& NoScene() { return *reinterpret_cast<Scene*>(&m_scene_bytes); }

    WebPageRecorder m_pages;
    alignas(16) unsigned char m_scene_bytes[16] = {};
};

TEST_F(SupportCommands, KeysBasesAndRegistration)
{
    const struct {
        const char* name;
        unsigned long long key;
    } rows[] = {{"ResetOptCmd", 0xd69c2d24cd5e537dull},
                {"WebForumCmd", 0xcee558d85c79abe5ull},
                {"WebSupportCmd", 0x541c2fbe77aae27ull}};
    for (const auto& row : rows) {
        EXPECT_EQ(Crc64OfName(row.name), row.key) << row.name;
        // Creation by key goes through the registered factory, so a class missing from the
        // module's list fails here even though its header is included.
        SObject<Cell> made(Cell::CreateByKey(row.key));
        auto* cmd = dynamic_cast<Cmd*>(made.Obj());
        ASSERT_NE(cmd, nullptr) << row.name;
        EXPECT_STREQ(cmd->FullKey(), row.name);
        EXPECT_TRUE(cmd->IsEnabled()) << row.name;
        EXPECT_FALSE(cmd->IsActive()) << row.name;
    }
    // The module's list holds exactly the rows the table gives it, each with base Cmd.
    EXPECT_GT(CheckLinkedModulesAgainstTable(e_PluginTable::Cinema4D), 0);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(e_PluginTable::Cinema4D), LinkedClassCount());
}

TEST_F(SupportCommands, TheResetAsksThroughTheLabelLookUpAndResetsOnlyOnOk)
{
    Opt* opt = g_opt.ObjDefer();
    ASSERT_NE(opt, nullptr);
    Tag* mode = opt->OptionTag("SnapData", "Mode");
    ASSERT_NE(mode, nullptr);
    // Read from the fresh tree rather than written as a number, so the test follows a changed
    // default. At present it is 1, and the altered value 2 is still a valid UCS mode.
    const int standard = mode->Int();
    TheTestSysIO().messages.Reset();  // what making the tree told
    struct Case {
        LabelLookupFn lookup;
        int answer;
        const char* asked;
    };
    // Both answers are tried with and without a translation, which shows that the lookup changes
    // the wording and has no effect on the decision.
    for (const Case c :
         {Case{nullptr, 0, "Reset KALDO options to default?"}, Case{nullptr, 1, "Reset KALDO options to default?"},
          Case{&Translate, 0, "Optionen zuruecksetzen?"}, Case{&Translate, 1, "Optionen zuruecksetzen?"}}) {
        const LabelLookupFn previous = SetLabelLookupHook(c.lookup);
        *mode->IntDirt() = standard + 1;
        // The answer must be queued before Execute, which asks for it at once.
        TheTestSysIO().okCancelAnswers.Add(c.answer);
        ResetOptCmd().Execute(NoScene());
        SetLabelLookupHook(previous);
        // The question, and after an OK the tree's own note.
        ASSERT_EQ(TheTestSysIO().messages.Count(), c.answer ? 2 : 1);
        const TestSysIO::Message& m = *TheTestSysIO().messages[0];
        EXPECT_EQ(m.kind, TestSysIO::OkCancel);
        EXPECT_STREQ(m.text.Text(), c.asked);
        EXPECT_STREQ(m.text2.Text(), "");  // no caption
        // The same address also means that the mode pointer taken before the loop can go on being
        // used in the next case.
        EXPECT_EQ(g_opt.Obj(), opt);       // reset in place
        EXPECT_EQ(mode->Int(), c.answer ? standard : standard + 1) << c.asked << " " << c.answer;
        if (c.answer) {
            EXPECT_STREQ(TheTestSysIO().messages[1]->text.Text(), "Default options loaded!");
        }
        // The next case counts from zero and expects its question at index 0.
        TheTestSysIO().messages.Reset();
    }
    // Without an options tree the question is asked and nothing is made.
    FreeOptions();
    // The answer is OK, so it is the missing tree, not a refusal, that stops the reset; the single
    // message is the question.
    TheTestSysIO().okCancelAnswers.Add(1);
    ResetOptCmd().Execute(NoScene());
    EXPECT_EQ(TheTestSysIO().messages.Count(), 1);
    EXPECT_EQ(g_opt.Obj(), nullptr);
}

TEST_F(SupportCommands, PagesOpenOnceAndOnlyWithAnAddress)
{
    // The address is a static of the WebPageCmd template, so each command class has its own, and
    // the accessors are passed as plain function pointers.
    struct Page {
        const char* (*address)();
        const char* (*set)(const char*);
        Cmd* cmd;
    };
    WebForumCmd forum;
    WebSupportCmd support;
    for (const Page p : {Page{&WebForumCmd::Address, &WebForumCmd::SetAddress, &forum},
                         Page{&WebSupportCmd::Address, &WebSupportCmd::SetAddress, &support}}) {
        // None installed: empty, nothing opens.
        EXPECT_STREQ(p.address(), "");
        p.cmd->Execute(NoScene());
        EXPECT_TRUE(m_pages.Pages().empty());
        for (const char* none : {"", static_cast<const char*>(nullptr)}) {
            EXPECT_EQ(p.set(none), nullptr);
            EXPECT_STREQ(p.address(), "");
            p.cmd->Execute(NoScene());
            EXPECT_TRUE(m_pages.Pages().empty());
            // The empty string is a non-null pointer that the next set would return as the
            // previous address, so null is put back first.
            p.set(nullptr);
        }
        const char* page = "https://pages.example.test/kaldo";
        EXPECT_EQ(p.set(page), nullptr);
        // Compares pointers, not text: the address is kept without a copy, so the caller's string
        // has to outlive its installation.
        EXPECT_EQ(p.address(), page);
        p.cmd->Execute(NoScene());
        // Comparing the whole list shows that one Execute opened exactly one page.
        EXPECT_EQ(m_pages.Pages(), std::vector<std::string>{page});
        EXPECT_EQ(p.set(nullptr), page);
        // Emptied so that the second command also starts with no pages recorded.
        m_pages.Clear();
    }
    OpenBuildPage(nullptr);
    OpenBuildPage("");
    EXPECT_TRUE(m_pages.Pages().empty());
}

}  // namespace
