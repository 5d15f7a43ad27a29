// The curve conversion and Extend tools' forms: each conforms to its table, stores its values at
// their bytes of the options record and asks the tool for a rebuild and a redraw.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/CurveConvert.h"
#include "hosts/lightwave/classic/q_ExtendTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
// A file that is missing or shorter than at + 4 bytes gives 0, so an expected value other than 0
// also proves that the record was written and is long enough.
std::int32_t IntAt(const std::string& path, std::size_t at)
{
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::int32_t v = 0;
    // The copy goes through memcpy because the offset into the string carries no promise of
    // alignment for a 32-bit integer.
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
}
}  // namespace

class CurveFormsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The loaded values are replaced by the defaults and saved again, so the record and the
        // tree on disk hold defaults before a test activates its tool.
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
    }
    LwHost m_host;
    Path<char> m_record, m_tree;
};

TEST_F(CurveFormsTest, ConversionFormConformsAndStoresAtItsBytes)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CurveConvert), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_NE(xpanfCurveToLWCurve, nullptr) << "the builder keeps the form's functions";
    st_CurveConvert* d = static_cast<st_CurveConvert*>(run.Tool().instance);
    using S = XPanelSet;
    // Conversion Mode takes 7 and -1 unchanged, while Segment Divisions lifts anything below 1 to
    // 1, so 0 and -4 both read back as 1. The 2 is the code Set returns for a value it takes; the
    // unknown id 0x8002 gives 0 and stores nothing.
    const XPanelTable table{
        "curve conversion",
        {{0x8000, "Conversion Mode", "iChoice", "integer"}, {0x8001, "Segment Divisions", "integer", "integer"}},
        {kLwXpValue, kLwXpStringList},
        {0x8002},
        {
            {0x8000, S::Int, {7}, 2, {7}, true, 1, 1},
            {0x8000, S::Int, {-1}, 2, {-1}, true, 1, 1},
            {0x8001, S::Int, {0}, 2, {1}, true, 1, 1},
            {0x8001, S::Int, {-4}, 2, {1}, true, 1, 1},
            {0x8001, S::Int, {12}, 2, {12}, true, 1, 1},
            {0x8002, S::Int, {3}, 0, {0}, false},
        },
    };
    // Each difference becomes its own failure, so one run reports every mismatch; an empty list
    // means the form conforms.
    for (const std::string& diff :
         XPanelConformance(*form, table, {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(0x8000), (std::vector<std::string>{"NURBS Curve", "LightWave Curve", "Polygon Line"}));
    // Both rows are set once more to leave known values in the record: 7 goes in as it is and -4
    // is stored as 1. The two integers lie side by side, at bytes 1644 and 1648. They are read
    // before End, so Set itself must have written the file.
    int v = 7;
    ASSERT_EQ(form->Set(0x8000, &v), 2);
    v = -4;
    ASSERT_EQ(form->Set(0x8001, &v), 2);
    EXPECT_EQ(IntAt(m_record.Text(), 1644), 7);
    EXPECT_EQ(IntAt(m_record.Text(), 1648), 1);
    run.End(false);
    run.Done();
}

TEST_F(CurveFormsTest, ExtendFormSwitchesReduce)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ExtendTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_ExtendData* d = static_cast<st_ExtendData*>(run.Tool().instance);
    using S = XPanelSet;
    const XPanelTable table{
        "extend",
        {{0x8000, "Reduce", "iBoolean", "integer"}},
        {},
        {0x8001},
        {
            {0x8000, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8000, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8001, S::Int, {1}, 0, {0}, false},
        },
    };
    for (const std::string& diff :
         XPanelConformance(*form, table, {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // The last value the table stores is 1, so setting 0 here is a real change, and it has to show
    // both in the record file and in the options held in memory.
    int v = 0;
    ASSERT_EQ(form->Set(0x8000, &v), 2);
    EXPECT_EQ(IntAt(m_record.Text(), 1484), 0);
    EXPECT_EQ(options.Obj()->extendReduce, 0);
    run.End(false);
    run.Done();
}
