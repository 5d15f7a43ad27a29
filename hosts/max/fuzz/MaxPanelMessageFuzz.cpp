// Fuzz target: runs of window messages with any item ids and parameters to the rollouts of a
// wall's working panel, opened from its description as the host opens them. Every undo step the
// panel opens is ended before the message returns, and a block the panel was told to forget is
// deleted at once, so that any later use of it is a use after free.
//
// Input: per message an operation byte, then its operands (missing bytes read as 0):
//   op % 9 = 0..6: WM_INITDIALOG, WM_COMMAND, WM_MENUSELECT, spinner change, spinner down,
//                  spinner up, custom edit Enter; then a page byte, a u16 id word (bit 15 set:
//                  the low 15 bits as the item id, else 23999 minus its low 10 bits), a u16
//                  notification code and a u32 lParam;
//   op % 9 = 7:    any message: a u16 message number, then the operands above;
//   op % 9 = 8:    the block is set to none and deleted; the rows stay.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/host/WallObj.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxScene.h"
#include "standins/max/MaxSim.h"
#include "standins/win32/Win32StandIn.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool More() const { return at < size; }
    unsigned U8() { return at < size ? data[at++] : 0u; }
    unsigned U16() { return U8() | (U8() << 8); }
    std::uint32_t U32() { return std::uint32_t(U16()) | (std::uint32_t(U16()) << 16); }
};

constexpr UINT kMessages[7] = {0x0110, 0x0111, 0x011F, 0x0658, 0x0659, 0x065A, 0x06AD};
constexpr int kMaxMessages = 128;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static IRollupWindow rollup;
    static bool once = false;
    if (!once) {
        once = true;
        const std::string root = (std::filesystem::temp_directory_path() / "kaldo_max_panel_fuzz").string();
        win32_standin::SetSandbox(root.c_str());
        MaxLoad();
        Check(LibInitialize() == 1);
        InstallCustomControls();
        maxsim::SetCommandPanelRollup(&rollup);
    }
    std::unique_ptr<WallObj> wall(new WallObj());
    wall->IniObj();
    MaxNumPanel* panel = dynamic_cast<MaxNumPanel*>(wall->PanelM());
    Check(panel && panel->DescUsedP());
    ParamBlockDesc2& desc = *panel->DescUsedP();
    std::unique_ptr<IParamBlock2> block(new IParamBlock2(desc));
    panel->SetParamBlock(block.get());
    panel->BeginEditObj(true);
    const std::vector<HWND> pages = maxcust::OpenParamMapRollouts(desc);
    Check(!pages.empty());
    BUndo* undo = MaxScene::Get()->UndoM();

    Reader in{data, size};
    for (int n = 0; n < kMaxMessages && in.More(); ++n) {
        const unsigned op = in.U8() % 9;
        if (op == 8) {
            panel->SetParamBlock(nullptr);
            block.reset();
            continue;
        }
        const UINT message = op == 7 ? UINT(in.U16()) : kMessages[op];
        HWND page = pages[in.U8() % pages.size()];
        const unsigned idWord = in.U16();
        const unsigned item = (idWord & 0x8000) ? (idWord & 0x7FFF) : 23999 - (idWord & 0x3FF);
        const WPARAM w = WPARAM(item) | (WPARAM(in.U16()) << 16);
        const LPARAM l = LPARAM(in.U32());
        // Pointer parameters are not sent.
        if (message == WM_SETTEXT || message == WM_NCCREATE || message == WM_CREATE || message == WM_NCDESTROY)
            continue;
        SendMessageW(page, message, w, l);
        Check(!undo->m_open);
        Check(!panel->InLayout());
    }

    maxcust::CloseParamMapRollouts(pages);
    panel->EndEditObj();
    panel->SetParamBlock(nullptr);
    rollup = IRollupWindow();
    // The blocks' undo records go with the run.
    maxsim::ResetHold();
    return 0;
}
