// Units: the unit table, the automatic unit choice and the length, area and volume texts.
#include "core/foundation/Units.h"

#include <cstdio>

namespace {

struct UnitRow {
    const char* name;
    double size;
};

// Indexed by e_DistUnits, so the order must follow the enumeration. The two automatic rows have
// size 0 and must be resolved before any division.
constexpr UnitRow kUnits[DistUnits_Count] = {
    {"", 0.0},        {"", 0.0},      {"Mm", 1000000.0}, {"km", 1000.0},   {"m", 1.0},
    {"dm", 0.1},      {"cm", 0.01},   {"mm", 0.001},     {"um", 0.000001}, {"nm", 0.000000001},
    {"mi", 1609.344}, {"ft", 0.3048}, {"in", 0.0254},
};

// size^N by repeated multiplication, as the thresholds are defined.
template <int N>
double Power(double s)
{
    double r = s;
    for (int i = 1; i < N; ++i) r *= s;
    return r;
}

// Takes the first unit, from large to small, whose N-th power fits into value: 0.5 as a length
// fails at m and gives mm (500), skipping dm and cm. Zero or NaN passes no test and ends at nm or
// in.
template <int N>
int PickAuto(double value, bool imperial)
{
    static constexpr int kMetric[] = {DistUnits_Mm, DistUnits_km, DistUnits_m, DistUnits_mm, DistUnits_um};
    static constexpr int kImperial[] = {DistUnits_mi, DistUnits_ft};
    const int* list = imperial ? kImperial : kMetric;
    int n = imperial ? 2 : 5;
    for (int i = 0; i < n; ++i)
        if (value >= Power<N>(kUnits[list[i]].size)) return list[i];
    return imperial ? DistUnits_in : DistUnits_nm;
}

}  // namespace

double Units::UnitSize(int unit) { return unit >= DistUnits_Mm && unit < DistUnits_Count ? kUnits[unit].size : 0.0; }

const char* Units::UnitName(int unit)
{
    return unit >= DistUnits_Mm && unit < DistUnits_Count ? kUnits[unit].name : "";
}

template <int N>
int Units::Printf(char* out, int size, double value, int unit, int digits)
{
    static_assert(N >= 1 && N <= 3);
    const char* sign = "";
    // The choice of unit and digits below compares magnitudes, so the sign is set aside and
    // printed separately.
    if (value < 0) {
        sign = "-";
        value = -value;
    }
    if (unit < 0 || unit >= DistUnits_Count) unit = DistUnits_AutoMetric;
    if (unit == DistUnits_AutoMetric || unit == DistUnits_AutoImperial)
        unit = PickAuto<N>(value, unit == DistUnits_AutoImperial);
    double q = value / Power<N>(kUnits[unit].size);

    if (digits < -1) digits = -1;
    if (digits > 9) digits = 9;
    // Keeps about five significant digits: 12.5 gets three decimals, 12.500, and 1234.5 gets one.
    if (digits == -1) digits = q >= 10000 ? 0 : q >= 1000 ? 1 : q >= 100 ? 2 : q >= 10 ? 3 : 4;

    // "%.*f" with a precision of 0..9 prints as "%.#f" with that digit.
    char buf[kMaxText];
    int n = N == 1 ? std::snprintf(buf, sizeof buf, "%s%.*f[%s]", sign, digits, q, kUnits[unit].name)
                   : std::snprintf(buf, sizeof buf, "%s%.*f[%s%i]", sign, digits, q, kUnits[unit].name, N);
    if (n < 0) n = 0;
    // snprintf reports the length the whole text would need, which a huge value can push past the
    // buffer.
    if (n >= kMaxText) n = kMaxText - 1;
    if (out && size > 0) {
        int m = n < size - 1 ? n : size - 1;
        for (int i = 0; i < m; ++i) out[i] = buf[i];
        out[m] = 0;
    }
    // This is the length of the text in buf, so it can exceed what a small out received.
    return n;
}

// The template's body is visible only here; these instances serve the header's extern
// declarations.
template int Units::Printf<1>(char*, int, double, int, int);
template int Units::Printf<2>(char*, int, double, int, int);
template int Units::Printf<3>(char*, int, double, int, int);
