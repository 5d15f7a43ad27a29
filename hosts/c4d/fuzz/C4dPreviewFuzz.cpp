// Fuzz target: the preview GUI's factory handed settings of any content under the row key (tokens
// of live rows, of deleted rows and of rows never made, any other number, texts, reals,
// containers), the GUIs laid out, drawn with rectangles of any size, given commands, data and
// input, while rows are made and deleted under them. Nothing traps, nothing reads freed memory,
// every bitmap stays 120 x 120 and a GUI shows a row only while that row lives.
//
// Input: records of 13 bytes: an operation byte, a value (int32, little-endian) and a rectangle
// x1, y1, x2, y2 (int16 each); a cut record ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hosts/c4d/C4dGxControl.h"
#include "hosts/c4d/C4dGxCustomGui.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Session {
    TempHome home;
    C4dHost host;
    Session() { Check(PluginStart()); }
};
Session* g_session = nullptr;

constexpr std::size_t kMaxRows = 4, kMaxGuis = 4;

struct Made {
    CDialog* dialog;
    C4dGxCustomGui* gui;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_session) g_session = new Session();
    g_session->host.MakeCurrent();
    C4dGxCustomGuiData factory;
    GeModalDialog parent;
    std::vector<C4dGxControl*> rows;
    std::vector<Int32> dead;
    std::vector<Made> guis;

    for (std::size_t at = 0; at + 13 <= size; at += 13) {
        const std::uint8_t op = data[at];
        Int32 v = 0;
        std::memcpy(&v, data + at + 1, sizeof v);
        std::int16_t r[4];
        std::memcpy(r, data + at + 5, sizeof r);
        const std::size_t pick = std::size_t(std::uint32_t(v));
        BaseContainer settings;
        bool makeGui = true;
        switch (op % 10) {
            case 0:
                makeGui = false;
                if (rows.size() < kMaxRows) rows.push_back(new C4dGxControl(-1, TagPath(), "gx", ConditionWrapper()));
                break;
            case 1:
                makeGui = false;
                if (!rows.empty()) {
                    C4dGxControl* row = rows[pick % rows.size()];
                    dead.push_back(row->Token());
                    rows.erase(rows.begin() + std::ptrdiff_t(pick % rows.size()));
                    delete row;
                }
                break;
            case 2:
                settings.SetInt32(C4dGxControl::kControlKey, v);
                break;
            case 3:
                if (!rows.empty()) settings.SetInt32(C4dGxControl::kControlKey, rows[pick % rows.size()]->Token());
                break;
            case 4:
                if (!dead.empty()) settings.SetInt32(C4dGxControl::kControlKey, dead[pick % dead.size()]);
                break;
            case 5:
                if (v % 3 == 0) settings.SetString(C4dGxControl::kControlKey, String("x"));
                else if (v % 3 == 1) settings.SetFloat(C4dGxControl::kControlKey, Float(v));
                else settings.SetContainer(C4dGxControl::kControlKey, BaseContainer(v));
                break;
            case 6:
                makeGui = false;
                for (const Made& m : guis) {
                    C4dGxUserArea& ua = m.gui->UserArea();
                    ua.HostDraw(r[0], r[1], r[2], r[3]);
                    Check(ua.Bitmap() == nullptr || (ua.Bitmap()->GetBw() == 120 && ua.Bitmap()->GetBh() == 120));
                }
                break;
            case 7:
                makeGui = false;
                if (!guis.empty()) guis[pick % guis.size()].gui->Command(v % 4 == 0 ? 2000 : v, BaseContainer(v));
                break;
            case 8: {
                makeGui = false;
                if (guis.empty()) break;
                C4dGxCustomGui& gui = *guis[pick % guis.size()].gui;
                Check(gui.SetData(v % 2 ? gui.GetData() : TriState<GeData>()));
                BaseContainer input;
                input.SetInt32(BFM_INPUT_DEVICE, v);
                gui.HostInput(C4dGxCustomGui::kUserAreaId, input);
                break;
            }
            default:
                makeGui = false;
                if (!guis.empty()) {
                    const std::size_t i = pick % guis.size();
                    factory.Free(guis[i].dialog, guis[i].gui);
                    guis.erase(guis.begin() + std::ptrdiff_t(i));
                }
                break;
        }
        if (makeGui && guis.size() < kMaxGuis) {
            CDialog* dialog = factory.Alloc(settings);
            Check(dialog != nullptr);
            C4dGxCustomGui* gui = static_cast<C4dGxCustomGui*>(reinterpret_cast<GeModalDialog*>(dialog));
            gui->HostPlace(v, &parent);
            Check(gui->CreateLayout());
            guis.push_back({dialog, gui});
        }
        // A GUI shows a live row or none.
        for (const Made& m : guis) {
            Cell* shown = m.gui->Control();
            bool live = shown == nullptr;
            for (C4dGxControl* row : rows) live = live || shown == row;
            Check(live);
        }
    }
    for (const Made& m : guis) factory.Free(m.dialog, m.gui);
    for (C4dGxControl* row : rows) delete row;
    return 0;
}
