// Fuzz target: toolbar messages with any ids, codes and fly-off positions to the handler of the
// plug-in's opened toolbar. A tool-tip answer hands out no text but one of the toolbar's own
// tool-tips, and a button id names an entry of the table.
//
// Input: per message an operation byte, then its operands (missing bytes read as 0):
//   op % 4 = 0: WM_NOTIFY: a u16 id offset from 20000 minus 64 (so ids around the range), a code
//               byte (0: TTN_GETDISPINFOW, else that byte as the code);
//   op % 4 = 1: WM_COMMAND: a u16 id offset as above, a u16 high word;
//   op % 4 = 2: a button's fly-off position: a button byte (the k-th tool), a signed position byte;
//   op % 4 = 3: any message: a u16 message number, a u16 wParam, no lParam pointer.
#include <filesystem>
#include <string>

#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxToolbar.h"
#include "hosts/max/fuzz/MaxFuzzInput.h"
#include "standins/max/MaxSim.h"
#include "standins/win32/Win32StandIn.h"

using max_fuzz::Check;

namespace {

constexpr int kMaxMessages = 64;

bool IsOwnTip(const KALDOToolbar& t, const WCHAR* text)
{
    if (!text) return true;
    for (int i = 0; i < t.Table().Count(); ++i)
        if (text == t.ToolTipText(i)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static IRollupWindow rollup;
    static bool once = false;
    if (!once) {
        once = true;
        const std::string root = (std::filesystem::temp_directory_path() / "kaldo_max_toolbar_fuzz").string();
        win32_standin::SetSandbox(root.c_str());
        MaxLoad();
        Check(LibInitialize() == 1);
        InstallCustomControls();
        InstallCustToolbar();
        maxsim::SetCommandPanelRollup(&rollup);
        MaxPluginDescTable::Get().Init();
        KALDOToolbar::Get()->Open();
    }
    KALDOToolbar& t = *KALDOToolbar::Get();
    Check(t.m_msg_handler != nullptr);
    ICustToolbar* bar = GetICustToolbar(t.m_cust_toolbar_window);
    Check(bar != nullptr);
    const int count = t.Table().Count();

    max_fuzz::Reader in{data, size};
    for (int n = 0; n < kMaxMessages && !in.End(); ++n) {
        const unsigned op = in.U8() % 4;
        if (op == 0) {
            NMTTDISPINFOW info{};
            info.hdr.idFrom = std::uintptr_t(kToolbarFirstId - 64 + int(in.U16()));
            const unsigned code = in.U8();
            info.hdr.code = code == 0 ? TTN_GETDISPINFOW : UINT(code);
            const int answer = t.m_msg_handler->ProcessMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
            Check(answer == (info.hdr.code == TTN_GETDISPINFOW ? 1 : 0));
            Check(IsOwnTip(t, info.lpszText));
            const int id = int(info.hdr.idFrom);
            if (id >= kToolbarFirstId && id < kToolbarFirstId + count) {
                const int e = t.m_msg_handler->EntryOfButton(id);
                Check(e >= 0 && e < count);
            }
        } else if (op == 1) {
            const unsigned low = unsigned(kToolbarFirstId - 64) + in.U16();
            const WPARAM w = WPARAM(low & 0xFFFF) | (WPARAM(in.U16()) << 16);
            const int answer = t.m_msg_handler->ProcessMessage(WM_COMMAND, w, 0);
            const int id = int(low & 0xFFFF);
            Check(answer == (id >= kToolbarFirstId && id < kToolbarFirstId + count ? 1 : 0));
            Check(!MaxScene::Get()->UndoM()->m_open);
        } else if (op == 2) {
            const int k = int(in.U8()) % bar->GetNumItems();
            const int position = int(static_cast<signed char>(in.U8()));
            if (ICustButton* b = bar->GetICustButton(bar->Tool(k).id)) {
                b->SetCurFlyOff(position);
                ReleaseICustButton(b);
            }
        } else {
            const UINT message = UINT(in.U16());
            const WPARAM w = WPARAM(in.U16());
            if (message == WM_NOTIFY) continue;  // its lParam is a record
            const int answer = t.m_msg_handler->ProcessMessage(message, w, 0);
            if (message != WM_COMMAND) Check(answer == 0);
        }
    }
    ReleaseICustToolbar(bar);
    // What a click opened goes before the next input.
    if (auto* panel = dynamic_cast<IUtilityPanel*>(GetCOREInterface(UTILITYPANEL_INTERFACE))) panel->CloseUtility();
    return 0;
}
