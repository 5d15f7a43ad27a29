// Lengths, areas and volumes (given in meters, square meters, cubic meters) as short texts:
// the number, then the unit in square brackets, in a chosen unit or one picked from the size.
#pragma once

#include "core/foundation/DynamicString.h"

// Values of the distance-unit setting (the ec_DistUnits enumeration).
enum e_DistUnits : int {
    DistUnits_AutoMetric = 0,
    DistUnits_AutoImperial = 1,
    DistUnits_Mm = 2,
    DistUnits_km = 3,
    DistUnits_m = 4,
    DistUnits_dm = 5,
    DistUnits_cm = 6,
    DistUnits_mm = 7,
    DistUnits_um = 8,
    DistUnits_nm = 9,
    DistUnits_mi = 10,
    DistUnits_ft = 11,
    DistUnits_in = 12,
    DistUnits_Count = 13
};

class Units {
public:
    // N = 1 length, 2 area, 3 volume. An unknown unit counts as automatic metric; digits is
    // -1 (automatic) or 0..9, values outside are clamped. Returns the text's length.
    template <int N>
    static int Printf(char* out, int size, double value, int unit, int digits);

    // The same into a string (the unit passed is a copy: the automatic choice never changes the
    // caller's setting).
    template <int N>
    static void Printf(DynamicString<char>& out, double value, int unit, int digits)
    {
        char buf[kMaxText];
        Printf<N>(buf, kMaxText, value, unit, digits);
        out.SetString(buf);
    }
    static void PrintfDist(DynamicString<char>& out, double value, int unit, int digits)
    {
        Printf<1>(out, value, unit, digits);
    }
    static void PrintfArea(DynamicString<char>& out, double value, int unit, int digits)
    {
        Printf<2>(out, value, unit, digits);
    }
    static void PrintfVolume(DynamicString<char>& out, double value, int unit, int digits)
    {
        Printf<3>(out, value, unit, digits);
    }

    // Size in meters of units 2..12, 0 otherwise; name of units 2..12, "" otherwise.
    static double UnitSize(int unit);
    static const char* UnitName(int unit);

    static constexpr int kMaxText = 64;
};

extern template int Units::Printf<1>(char*, int, double, int, int);
extern template int Units::Printf<2>(char*, int, double, int, int);
extern template int Units::Printf<3>(char*, int, double, int, int);
