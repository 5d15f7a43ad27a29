// The objects' panel tests' scope guards and row texts.
#pragma once

#include <string>
#include <vector>

#include "core/foundation/SysIO.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "testing/host/TestSysIO.h"
#include "testing/panel/PanelFixtures.h"

namespace objects_panel_test {

// A fresh options tree for its scope.
class OptionsReset {
public:
    OptionsReset() : m_prev(g_opt.ExcludeObj()) { g_opt.SetObj(new Opt()); }
    ~OptionsReset() { g_opt.SetObj(m_prev); }
    OptionsReset(const OptionsReset&) = delete;
    OptionsReset& operator=(const OptionsReset&) = delete;

private:
    Opt* m_prev;
};

// The test host's build for its scope; LightWave afterwards.
struct HostBuildGuard {
    explicit HostBuildGuard(SysIO::e_HostBuild host) { TheTestSysIO().hostBuild = host; }
    ~HostBuildGuard() { TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave; }
};

// "<depth> <control class> <label>" per control, in order.
inline std::vector<std::string> RowTexts(const HCell& panel)
{
    std::vector<std::string> out;
    for (const PanelRow& r : PanelRows(panel))
        out.push_back(std::to_string(r.depth) + " " + r.control->FullKey() + " " + r.control->Label().Text());
    return out;
}

}  // namespace objects_panel_test
