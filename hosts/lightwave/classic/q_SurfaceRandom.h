// The surface random command's record and its form's pieces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwServices.h"

namespace LwSurfaceRandom {
constexpr int kSlots = 5;
// Slot k (0 first): its surface choice, ratio and colour controls.
constexpr std::uint32_t SurfaceId(int k) { return 0x8010u + 0x10u * std::uint32_t(k); }
constexpr std::uint32_t RatioId(int k) { return SurfaceId(k) + 2; }
constexpr std::uint32_t ColorId(int k) { return SurfaceId(k) + 3; }

}  // namespace LwSurfaceRandom

struct st_SurfaceRandomData {
    st_SurfaceRandomData() : gobj(elems) {}
    LwElements elems;
    GObj gobj;
    std::string slotName[LwSurfaceRandom::kSlots];
    int slotSurf[LwSurfaceRandom::kSlots] = {};
    double slotRatio[LwSurfaceRandom::kSlots] = {};
    std::vector<std::string> surfList;
    int count = 2;
    // The edits this command committed and not yet undone.
    int dones = 0;

    int SurfaceRandom(int mode, int seed, const double* colors);
    void RefreshSceneColors(const double* colors);
    // Slot k's surface index, taken into the list.
    int SurfIndex(int k) const
    {
        const int last = int(surfList.size()) - 1;
        const int i = slotSurf[k];
        return i < 0 ? 0 : (i > last ? (last < 0 ? 0 : last) : i);
    }
    const std::string& SurfName(int k) const
    {
        const int i = SurfIndex(k);
        return i != 0 && i < int(surfList.size()) ? surfList[std::size_t(i)] : slotName[k];
    }
};

// The record while the command runs, null otherwise.
extern st_SurfaceRandomData* surfRandom;

void RefreshRatio_SurfaceRandom(int k);
void RefreshCount_SurfaceRandom(int count);
bool GetSurfaceColor(int k, double out[3]);
int PopCnt_surfrandINDEX(void* data);
const char* PopFnc_surfrandINDEX(void* data, int index);
const char* PopFnc_surfrandINDEX3(void* data, int index);
const char* PopFnc_surfrandINDEX4(void* data, int index);
const char* PopFnc_surfrandINDEX5(void* data, int index);
void SetSurfacePanel();
void ReadSurfacePanel(std::uint32_t id);
int EventSurfaceRandom(LwXPanel* panel, std::uint32_t id, std::uint32_t vid, int event);
void PanelSurfaceRandom();
