#pragma once
// Keyed gradient: values at sorted positions, blended constant or linear towards the next key.

#include "core/foundation/DynamicArray.h"

// How a key blends towards the next one; any value other than 1 holds the key's value.
enum e_InterpolationType : int { INTERPOLATION_CONSTANT = 0, INTERPOLATION_LINEAR = 1 };

template <class T, class V>
class Grad {
public:
    struct InternalValue {
        T position;
        V value;
        e_InterpolationType type;

        // Keys compare by position.
        bool operator<(const InternalValue& o) const { return position < o.position; }
        bool operator>(const InternalValue& o) const { return position > o.position; }
        bool operator>=(const InternalValue& o) const { return position >= o.position; }
        bool operator<=(const InternalValue& o) const { return position <= o.position; }
        bool operator==(const InternalValue& o) const { return position == o.position; }
    };

    DynamicArray<InternalValue> keys;

    // Inserts a key after the keys at or before its position; n has no effect.
    void Add(T position, const V& value, e_InterpolationType type, int n = 0)
    {
        (void)n;
        InternalValue key{position, value, type};
        const int s = keys.FindBinTreeSpan(key);
        keys.m_array = IncludeItemToArray(keys.m_array, keys.m_count, keys.m_capacity, key, s + 1);
    }

    // Value at a position; a gradient without keys gives the default value.
    V Calculate(T position) const
    {
        const int n = keys.m_count;
        if (n <= 0) return V{};
        const InternalValue* k = keys.m_array;
        const int s = keys.FindBinTreeSpan(InternalValue{position, V{}, INTERPOLATION_CONSTANT});
        if (s < 0) return k[0].value;
        if (s >= n - 1) return k[n - 1].value;
        if (k[s].type != INTERPOLATION_LINEAR) return k[s].value;
        const T f = (position - k[s].position) / (k[s + 1].position - k[s].position);
        V out = k[s].value;
        for (int c = 0; c < 4; ++c) out[c] = k[s].value[c] + f * (k[s + 1].value[c] - k[s].value[c]);
        return out;
    }
};
