// The analyze form over the analyze record: its table, its hints and texts, the value stored as
// given in options.cfg, refusals, and the value a later activation loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/q_AnalyzeTool.h"
#include "hosts/lightwave/tests/AnalyzeFormTestTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
// The int at byte offset of the options record file.
int RecordInt(const std::string& path, std::size_t offset)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::int32_t v = -12345;
    if (bytes.size() >= offset + sizeof v) std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}
}  // namespace

class AnalyzeForm : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
    }
    LwHost m_host;
    Path<char> m_record, m_tree;
};

TEST_F(AnalyzeForm, ConformsToItsTableAndStoresTheValueAsGiven)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AnalyzeTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(options->analyzeShowProblem, 1) << "the default";
    st_AnalyzeData* d = static_cast<st_AnalyzeData*>(run.Tool().instance);
    for (const std::string& diff :
         XPanelConformance(*form, AnalyzeFormTable(), {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kAnalyzeShowProblem),
              (std::vector<std::string>{"Open Curve Ends", "Loop Disconnections"}));
    ASSERT_EQ(form->hints.size(), 3u);
    EXPECT_EQ(form->hints[0].tag, 0x3d014503u);
    ASSERT_EQ(form->hints[0].words.size(), 3u);
    EXPECT_EQ(form->hints[0].words[0], 0x8000u);
    EXPECT_EQ(form->hints[0].words[2], 0u);
    EXPECT_EQ(form->hints[1].tag, 0x3d00cb02u);
    EXPECT_EQ(form->hints[1].words, (std::vector<LwXPanelHint>{0x8000, 1}));
    EXPECT_EQ(form->hints[2].tag, 0x3d021481u);
    EXPECT_EQ(form->hints[2].words, (std::vector<LwXPanelHint>{0x8000, 0}));

    // Set 5: 5 at byte 3136 of options.cfg, test and dirty 1, answer 2.
    d->test = d->dirty = 0;
    int v = 5;
    ASSERT_EQ(form->Set(kAnalyzeShowProblem, &v), 2);
    EXPECT_EQ(options->analyzeShowProblem, 5);
    EXPECT_EQ(RecordInt(m_record.Text(), 3136), 5);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->dirty, 1);
    EXPECT_EQ(*static_cast<const int*>(form->Get(kAnalyzeShowProblem)), 5);

    // Ids it lacks: nothing read, 0 and nothing changed.
    d->test = d->dirty = 0;
    v = 0;
    EXPECT_EQ(GetAnalyze(d, 0x8001), nullptr);
    EXPECT_EQ(SetAnalyze(d, 0x8001, &v), 0);
    EXPECT_EQ(SetAnalyze(d, 0, &v), 0);
    EXPECT_EQ(SetAnalyze(nullptr, kAnalyzeShowProblem, &v), 0);
    EXPECT_EQ(SetAnalyze(d, kAnalyzeShowProblem, nullptr), 0);
    EXPECT_EQ(options->analyzeShowProblem, 5);
    EXPECT_EQ(RecordInt(m_record.Text(), 3136), 5);
    EXPECT_EQ(d->test, 0);
    EXPECT_EQ(d->dirty, 0);
    run.End(true);
    run.Done();
    EXPECT_EQ(xpanfAnalyze, nullptr);
    EXPECT_EQ(panelAnalyze, nullptr);
}

// The choice made in one run is what the next activation loads from options.cfg.
TEST_F(AnalyzeForm, TheNextActivationReadsTheChosenValue)
{
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_AnalyzeTool), 0);
        int v = 0;
        ASSERT_EQ(run.Set(kAnalyzeShowProblem, &v), 2);
        run.End(true);
        run.Done();
    }
    options->analyzeShowProblem = 1;
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AnalyzeTool), 0);
    EXPECT_EQ(options->analyzeShowProblem, 0);
    ASSERT_NE(run.Panel(), nullptr);
    EXPECT_EQ(*static_cast<const int*>(run.Get(kAnalyzeShowProblem)), 0);
}

// Without a record or without the host's "LWXPanel" the tool runs without a form.
TEST_F(AnalyzeForm, NoRecordOrNoServiceGivesNoForm)
{
    EXPECT_EQ(PanelAnalyze(nullptr), nullptr);
    m_host.Withdraw("LWXPanel");
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AnalyzeTool), 0);
    EXPECT_EQ(run.Panel(), nullptr);
    EXPECT_EQ(panelAnalyze, nullptr);
}
