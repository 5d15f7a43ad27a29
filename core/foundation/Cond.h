// Conditions on single values, used by the interval searches of the value array.
#pragma once

template <typename T>
class Cond {
public:
    constexpr Cond() noexcept = default;
    virtual ~Cond() = default;
    virtual bool IsCondition(const T& value) const = 0;
};

// True for values equal to the one it holds.
template <typename T>
class CondEqual : public Cond<T> {
public:
    constexpr explicit CondEqual(const T& value) : m_value(value) {}
    bool IsCondition(const T& value) const override { return value == m_value; }

    T m_value;
};
