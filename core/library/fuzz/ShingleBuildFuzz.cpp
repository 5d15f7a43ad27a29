// A shingle roof built from bytes: the preset's flags and fourteen values, the shingle shapes' sizes
// and which subtypes are present, and a small roof mesh (gable, hip or valley) of sizes from the
// input. The build ends and every point it lays is finite. Inputs whose overlays leave a step under
// kMinStep between shingles are skipped, and the roof stays small: thousands of shingles, each clipped
// by a boolean, would only test the clock.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/cell/fuzz/FuzzCells.h"
#include "core/mesh/Polys.h"
#include "testing/library/ShingleFixtures.h"

namespace {

constexpr double kMinStep = 0.35;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    int Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    // lo .. hi in 256 steps.
    double Range(double lo, double hi) { return lo + (hi - lo) * Next() / 255.0; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256) return 0;
    Bytes in(data, size);
    ShingleRoofBench b;
    b.preset.m_flags = in.Next() & 3;
    for (double& v : b.preset.m_values) v = in.Range(-0.2, 1.0);
    const int present = in.Next() | (in.Next() << 8);
    const int overlays[] = {ShinglesPreset::OverlayX, ShinglesPreset::OverlayY, ShinglesPreset::OverlayTop,
                            ShinglesPreset::OverlaySlope, ShinglesPreset::OverlayBarge};
    for (int subtype = 0; subtype < 10; ++subtype) {
        const Vec3<double> s(in.Range(0.4, 1.4), in.Range(0.4, 1.4), in.Range(0.005, 0.2));
        if (!(present & (1 << subtype))) continue;
        for (const int o : overlays)
            for (const double size : {s.x, s.y}) {
                const double step = size - b.preset.m_values[o];
                if (step > 0 && step < kMinStep) return 0;
            }
        b.shapes.Add(subtype, s);
    }
    if (present & (3 << 10))
        for (const int o : overlays)
            if (0.5 - b.preset.m_values[o] > 0 && 0.5 - b.preset.m_values[o] < kMinStep) return 0;
    if (present & (1 << 10)) b.shapes.AddConnector(3, Vec3<double>(0.5, 0.5, 0.1));
    if (present & (1 << 11)) b.shapes.AddConnector(4, Vec3<double>(0.5, 0.5, 0.1));
    const int kind = in.Next() % 3;
    const double L = in.Range(0.5, 4), W = in.Range(0.5, 4), H = in.Range(0, 2);
    b.SetRoof([&](Polys& m) {
        if (kind == 0) MakeGableRoof(m, L, W, H);
        else if (kind == 1) MakeHipRoof(m, L + W, W, H);
        else MakeValleyRoof(m, L, W, H + 0.5, in.Range(0, H + 0.5));
    });
    Polys out(b.elements);
    RoofStatistic st;
    b.Build(out, &st);
    for (int i = 0; i < out.pnts.Count(); ++i) {
        const Vec3<double>& p = out.pnts.pos[i];
        FuzzCheck(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    for (int i = 0; i < 11; ++i) FuzzCheck(st.shingleCounts[i] >= st.cutCounts[i] && st.cutCounts[i] >= 0);
    return 0;
}
