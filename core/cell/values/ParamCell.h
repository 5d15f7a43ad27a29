// Parameter cells: a numeric value cell that also carries the rules for its value (a range or a
// list of allowed values, a way of fitting a requested value to them, and a ratio). Panels take
// their numeric ranges from them; the box layout sizes boxes with them.
//
// ParamCell<T> derives from the value cell of its type and has no keys of its own: Copy,
// Processing, IsProcess, operator== and Ini stay the value cell's and see the value alone.
#pragma once

#include "core/cell/stream/ArrayStream.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"

#include <cmath>
#include <limits>
#include <type_traits>

// The value cell a parameter cell of T is built on; each value cell type adds its row.
template <class T>
struct ParamCellTraits;

template <>
struct ParamCellTraits<int> {
    using Base = IntCell;
};
template <>
struct ParamCellTraits<float> {
    using Base = FloatCell;
};
template <>
struct ParamCellTraits<double> {
    using Base = DblCell;
};

template <class T, class Base = typename ParamCellTraits<T>::Base>
class ParamCell : public Base {
public:
    enum : int32_t { kUnset = -1, kFixed = 0, kRatio = 1, kStep = 2, kList = 3 };

    // The upper limit IniRatio(v) gives: the largest value of T.
    static constexpr T kMax = std::numeric_limits<T>::max();

    // value = ratio = v, limits (0, largest T), ratio mode; both clamped.
    void IniRatio(const T& v) { IniRules(v, T(0), kMax, kRatio); }

    void IniRatio(const T& v, const T& min, const T& max) requires(!std::is_same_v<T, float>)
    {
        IniRules(v, min, max, kRatio);
    }

    // value = ratio = v, limits (v, v), fixed mode.
    void IniFixed(const T& v) requires std::is_same_v<T, float> { IniRules(v, v, v, kFixed); }

    // Fits x to the rules of the mode and stores it as the value; ratio, limits and mode stay.
    // Without limits, or in step mode with a zero step (only stored data can hold either), the
    // value is left as it is.
    void SetParam(const T& x) requires std::is_floating_point_v<T>
    {
        if (m_limits.m_count < 1) return;
        if (m_mode == kList) {
            T best = m_limits.m_array[0];
            T bestDistance = std::fabs(x - best);
            for (int i = 1; i < m_limits.m_count; ++i) {
                const T d = std::fabs(x - m_limits.m_array[i]);
                if (d < bestDistance) {
                    best = m_limits.m_array[i];
                    bestDistance = d;
                } else if (d > bestDistance) {
                    break;  // ascending entries: the nearest lies behind
                }
            }
            this->m_value = best;
            return;
        }
        if (m_mode == kStep) {
            const T s = m_step;
            if (s == T(0)) return;
            // Nearest multiple of the step, halves away from below; a negative request keeps
            // its sign.
            const T c = x + s / T(2);
            const T n = std::trunc(c < T(0) ? (c - s) / s : c / s);
            this->m_value = Clamp(s * n);
            return;
        }
        this->m_value = Clamp(x);
    }

    // The whole rule set and the value of another parameter cell of this type.
    void CopyParam(const ParamCell& other)
    {
        if (&other == this) return;
        m_ratio = other.m_ratio;
        m_mode = other.m_mode;
        m_step = other.m_step;
        m_limits = other.m_limits;
        this->m_value = other.m_value;
    }

    // Writes ratio, mode, step, limits and value; only the last write decides the result.
    bool Export(MemBlockWriter& writer, bool) const override
    {
        writer.AddRaw(&m_ratio, sizeof(T));
        writer.AddRaw(&m_mode, sizeof(m_mode));
        writer.AddRaw(&m_step, sizeof(T));
        ArrayExport(m_limits, writer);
        return writer.AddRaw(&this->m_value, sizeof(T));
    }

    // Reads the same fields in order, each replacing the old one; nothing is clamped.
    bool Import(MemBlockReader& reader, double, CellLinkList*) override
    {
        if (!reader.ReadNextRaw(&m_ratio, sizeof(T))) return false;
        if (!reader.ReadNextRaw(&m_mode, sizeof(m_mode))) return false;
        if (!reader.ReadNextRaw(&m_step, sizeof(T))) return false;
        if (!ArrayImport(m_limits, m_limits.m_array, reader)) return false;
        return reader.ReadNextRaw(&this->m_value, sizeof(T));
    }

    T Value() const { return this->m_value; }
    T Ratio() const { return m_ratio; }
    int32_t Mode() const { return m_mode; }
    T Step() const { return m_step; }
    const DynamicArray<T>& Limits() const { return m_limits; }

    // Stored data and whole copies are the only sources of step and list modes; these setters
    // are for the layout code that builds such rules.
    void SetRules(int32_t mode, const T& step, const DynamicArray<T>& limits)
    {
        m_mode = mode;
        m_step = step;
        m_limits = limits;
    }

protected:
    // Upper limit first, then lower: with crossed limits the first wins; NaN passes both.
    T Clamp(T v) const
    {
        if (m_limits.m_count < 1) return v;
        if (v > m_limits.m_array[m_limits.m_count - 1]) v = m_limits.m_array[m_limits.m_count - 1];
        if (v < m_limits.m_array[0]) v = m_limits.m_array[0];
        return v;
    }

    void IniRules(const T& v, const T& min, const T& max, int32_t mode)
    {
        m_limits.ReAlloc(0);
        m_limits.Add(min);
        m_limits.Add(max);
        m_mode = mode;
        m_step = T(0);
        this->m_value = Clamp(v);
        m_ratio = Clamp(v);
    }

    T m_ratio = T(0);
    int32_t m_mode = kUnset;
    T m_step = T(0);
    DynamicArray<T> m_limits;
};

class IntParamCell : public ParamCell<int> {
    KALDO_CELL_KEYS(IntParamCell, IntCell)
public:
    IntParamCell() { IniRatio(100); }
    static Cell* Create() { return new IntParamCell(); }
};

class FltParamCell : public ParamCell<float> {
    KALDO_CELL_KEYS(FltParamCell, FloatCell)
public:
    FltParamCell() { IniRatio(100.0f); }
    static Cell* Create() { return new FltParamCell(); }
};

class DblParamCell : public ParamCell<double> {
    KALDO_CELL_KEYS(DblParamCell, DblCell)
public:
    DblParamCell() { IniRatio(100.0); }
    static Cell* Create() { return new DblParamCell(); }
};
