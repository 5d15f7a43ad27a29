#include "core/cell/tests/StreamFixtures.h"

#include "core/foundation/Log.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include "testing/sanitizer/TestEnv.h"

std::vector<int> g_default_order;

const s_TagDecl TestGateRoot::kTags[] = {
    ValueTag<IntCell, 3>("Size"),
    ValueTag<StdHCell>("Sub"),
};

const s_TagDecl TestParent::kTags[] = {
    ValueTag<IntCell>("Mode"),
    ValueTag<StdHCell>("Child"),
};
const s_LegacyTagDecl TestParent::kLegacyTags[] = {
    LegacyTagDecl<IntCell>("Mode", 5.2036, 5.2037, "Child", "Count"),
};

const s_TagDecl TestDerivedStd::kTags[] = {
    ValueTag<DblCell, DblArg(1.5)>("Extra"),
    ValueTag<DistCell, DblArg(0.5)>("Dist"),
};

const s_LegacyTagDecl TestDerivedStd::kLegacyTags[] = {
    LegacyTagDecl<IntCell>("Out", 5.2036, 5.2037, "OutCount"),
};

const s_TagDecl TestWidthCell::kTags[] = {
    ValueTag<IntCell, 7>("Width"),
};

const s_TagDecl TestOptCell::kTags[] = {
    ValueTag<IntCell, 1>("On"),
    ValueTag<StdHCell>("Inner"),
};

const s_TagDecl TestOrderBase::kTags[] = {
    ValueTag<TestOrderCell, 10>("A"),
    ValueTag<TestOrderCell, 20>("B"),
};
const s_TagDecl TestOrderDerived::kTags[] = {
    ValueTag<TestOrderCell, 1>("C"),
    ExternalTag("X"),
    ValueTag<TestOrderCell, 3>("D"),
};

void AddStreamTestClasses(CellClassList& list)
{
    AddCellClass<TestGateRoot>(list);
    AddCellClass<TestParent>(list);
    AddCellClass<TestDerivedStd>(list);
    AddCellClass<TestWidthCell>(list);
    AddCellClass<TestChain>(list);
    AddCellClass<TestOptCell>(list);
    AddCellClass<TestOrderCell>(list);
    AddCellClass<TestOrderBase>(list);
    AddCellClass<TestOrderDerived>(list);
}

LogCapture::LogCapture()
{
    m_path = MakeTempFolder("kaldo_cell_log_");
    if (!m_path.empty()) m_path += "/log";
    m_old = g_log_path.Text();
    g_log_path.SetString(m_path.c_str());
}

LogCapture::~LogCapture()
{
    g_log_path.SetString(m_old.c_str());
    std::error_code error;
    if (!m_path.empty()) std::filesystem::remove_all(std::filesystem::path(m_path).parent_path(), error);
}

std::string LogCapture::Text() const
{
    std::ifstream in(m_path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
