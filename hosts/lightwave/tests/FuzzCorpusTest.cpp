// Writes the seeds of LwToolEventFuzz from the viewport tests' events when KALDO_FUZZ_CORPUS
// names the source tree (KALDO_FUZZ_CORPUS=$PWD ./build/test/hosts/lightwave/lightwave_tests
// --gtest_filter='FuzzCorpus.*'); skipped otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "standins/lightwave/LwToolHost.h"
#include "testing/host/FuzzSeeds.h"

namespace {
class FuzzCorpus : public FuzzCorpusFixture<> {
protected:
    FuzzCorpus() : FuzzCorpusFixture("hosts/lightwave/fuzz/corpus/") {}
};

// The target's form: flags, the draw access's pixel scale, the events.
SeedBytes ToolEventSeed(unsigned char flags, double scale, const std::vector<LwToolEvent>& events)
{
    SeedBytes out(9 + events.size() * sizeof(LwToolEvent));
    out[0] = flags;
    std::memcpy(out.data() + 1, &scale, sizeof scale);
    for (size_t i = 0; i < events.size(); ++i)
        std::memcpy(out.data() + 9 + i * sizeof(LwToolEvent), &events[i], sizeof(LwToolEvent));
    return out;
}

LwToolEvent Calibration(double theta, double factor = 500.0)
{
    return LwEventBuilder::Perspective({1, 2, 10}, {0, 0, -1}, {0, 1, 0}, 0.01, factor,
                                       {std::sin(theta), 0, -std::cos(theta)});
}
}  // namespace

TEST_F(FuzzCorpus, ToolEvents)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    LwToolEvent zero = Calibration(0.4);
    zero.pixelX[0] = zero.pixelX[1] = zero.pixelX[2] = 0.0;
    zero.axis = 7;
    LwToolEvent odd = LwEventBuilder::Top({1, 1, 1}, 0.01);
    odd.axis = -5;
    LwToolEvent huge = Calibration(0.2);
    huge.rawPos[0] = 1e300;
    huge.pixelX[0] = 1e200;
    LwToolEvent broken = Calibration(0.2);
    broken.rawPos[1] = inf;
    broken.pixelY[1] = nan;
    broken.viewPlane[2] = 0.0;
    LwToolEvent sameRaw = Calibration(0.2);
    std::memcpy(sameRaw.rawPos, Calibration(0.0).rawPos, sizeof sameRaw.rawPos);

    const char* kTarget = "LwToolEventFuzz";
    WriteWithDamage(kTarget, "calibration", ToolEventSeed(1, 0.01, {Calibration(0.0), Calibration(0.2)}), 9);
    Write(kTarget, "close_axes", ToolEventSeed(1, 0.0, {Calibration(0.0), Calibration(0.05)}));
    Write(kTarget, "eye_out_of_range", ToolEventSeed(1, 0.01, {Calibration(0.0, 0.5), Calibration(0.2, 0.5)}));
    Write(kTarget, "equal_raw", ToolEventSeed(0, 0.01, {Calibration(0.0), sameRaw}));
    Write(kTarget, "side_top_front",
          ToolEventSeed(0x0b, 0.02,
                        {LwEventBuilder::Side({1, 2, 3}, 0.01), LwEventBuilder::Top({1, 2, 3}, 0.02),
                         LwEventBuilder::Front({1, 2, 3}, 0.04)}));
    Write(kTarget, "zero_pixel_odd_axes", ToolEventSeed(0x30, nan, {zero, odd}));
    Write(kTarget, "huge_and_broken", ToolEventSeed(1, 1e300, {huge, broken}));
}
