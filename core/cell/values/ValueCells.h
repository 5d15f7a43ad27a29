// Value cells: the leaves of every cell tree. Each holds one typed value behind the Cell
// interface, streams it as a raw little-endian image, compares it exactly (a NaN equals nothing,
// +0 equals -0) and takes a value from outside its class only through Processing, when the
// incoming class is the defining class or derives from it.
//
// The family shares one template, ValueCell<Self, V>: Self is the class that defines the
// operations and fixes the candidate of the class test, so a class that only renames its keys
// (AngleCell, DistCell, UiBox_Title) accepts everything its defining class accepts.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/model/Synapser.h"
#include "core/cell/stream/ArrayStream.h"
#include "core/cell/values/IntCell.h"
#include "core/foundation/CSys.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Path.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

#include <cmath>
#include <type_traits>
#include <typeinfo>

// How one value type compares and streams. The default covers numbers and the types with
// Export/Import members of their own (vectors, rays, coordinate systems, strings, paths).
template <class V, class Enable = void>
struct ValueTraits {
    static bool Equal(const V& a, const V& b) { return a == b; }
    static bool Export(const V& v, MemBlockWriter& w)
    {
        if constexpr (std::is_arithmetic_v<V>) return w.Add(v);
        else return v.Export(w);
    }
    static bool Import(V& v, MemBlockReader& r)
    {
        if constexpr (std::is_arithmetic_v<V>) return r.ReadNext(v);
        else return v.Import(r);
    }
};

// Texts compare by their characters: a string that never held text equals the empty text, as
// the stream cannot tell the two apart.
template <class C, class Enable>
struct ValueTraits<DynamicString<C>, Enable> {
    static bool Equal(const DynamicString<C>& a, const DynamicString<C>& b) { return a.Cmp(b) == 0; }
    static bool Export(const DynamicString<C>& v, MemBlockWriter& w) { return v.Export(w); }
    static bool Import(DynamicString<C>& v, MemBlockReader& r) { return v.Import(r); }
};
template <class C, C Sep>
struct ValueTraits<Path<C, Sep>> : ValueTraits<DynamicString<C>> {
};

template <class T>
struct ValueTraits<BRay<T>> {
    static bool Equal(const BRay<T>& a, const BRay<T>& b) { return a.IsEqual(b); }
    static bool Export(const BRay<T>& v, MemBlockWriter& w) { return v.Export(w); }
    static bool Import(BRay<T>& v, MemBlockReader& r) { return v.Import(r); }
};

// Only the index number is the value of an Index.
template <>
struct ValueTraits<Index> {
    static bool Equal(const Index& a, const Index& b) { return a.m_value == b.m_value; }
    static bool Export(const Index& v, MemBlockWriter& w) { return w.Add(int32_t(v.m_value)); }
    static bool Import(Index& v, MemBlockReader& r)
    {
        int32_t n = 0;
        if (!r.ReadNext(n)) return false;
        v.m_value = n;
        return true;
    }
};

// Arrays: the array stream (count, then raw elements), equal when counts and elements are.
template <class A>
struct ArrayValueTraits {
    static bool Equal(const A& a, const A& b)
    {
        if (a.m_count != b.m_count) return false;
        for (int i = 0; i < a.m_count; ++i)
            if (!(a.m_array[i] == b.m_array[i])) return false;
        return true;
    }
    static bool Export(const A& v, MemBlockWriter& w) { return ArrayExport(v, w); }
    static bool Import(A& v, MemBlockReader& r) { return ArrayImport(v, v.m_array, r); }
};
template <class E>
struct ValueTraits<DynamicArray<E>> : ArrayValueTraits<DynamicArray<E>> {
};
template <class E, class T>
struct ValueTraits<VectorArray<E, T>> : ArrayValueTraits<VectorArray<E, T>> {
};
// Values read by the array stream, whose reading does not depend on what the array held.
template <class V>
using IsValueArray = std::is_base_of<ArrayValueTraits<V>, ValueTraits<V>>;

// Whether a coordinate value read from a stream is finite (points, point arrays, rays and frames;
// other values always pass): a document holding a coordinate that is not finite is refused.
template <class V>
bool IsFiniteValue(const V&)
{
    return true;
}
template <class T>
bool IsFiniteValue(const Vec2<T>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
template <class T>
bool IsFiniteValue(const Vec3<T>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
template <class T>
bool IsFiniteValue(const Vec4<T>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
template <class E, class T>
bool IsFiniteValue(const VectorArray<E, T>& a)
{
    for (int i = 0; i < a.m_count; ++i)
        if (!IsFiniteValue(a.m_array[i])) return false;
    return true;
}
template <class T>
bool IsFiniteValue(const BRay<T>& r)
{
    return IsFiniteValue(r.origin) && IsFiniteValue(r.direction);
}
template <class T>
bool IsFiniteValue(const CSys<T>& c)
{
    return IsFiniteValue(c.origin) && IsFiniteValue(c.I) && IsFiniteValue(c.J) && IsFiniteValue(c.K);
}

template <class Self, class V>
class ValueCell : public Cell {
public:
    using ValueType = V;

    ValueCell() : m_value() {}
    explicit ValueCell(const V& value) : m_value(value) {}

    // Takes the other cell's value; callers pass a cell of this family.
    void Copy(const Cell& source) override
    {
        if (const ValueCell* o = dynamic_cast<const ValueCell*>(&source); o && o != this) m_value = o->m_value;
    }
    SSlave<Cell> Processing(const Cell& action) override
    {
        if (IsInherited(action.ShortKey(), Self::kShortKey)) Copy(action);
        return SSlave<Cell>();
    }
    bool IsProcess(unsigned long long key) const override { return IsInherited(key, Self::kShortKey); }
    bool operator==(const Cell& other) const override
    {
        if (other.ShortKey() != ShortKey()) return false;
        const ValueCell* o = dynamic_cast<const ValueCell*>(&other);
        return o && ValueTraits<V>::Equal(m_value, o->m_value);
    }
    bool Import(MemBlockReader& reader, double, CellLinkList*) override
    {
        return ValueTraits<V>::Import(m_value, reader) && IsFiniteValue(m_value);
    }
    bool Export(MemBlockWriter& writer, bool) const override { return ValueTraits<V>::Export(m_value, writer); }
    // The value is read aside and taken only when it reads whole (an array into a fresh one, as
    // its reading starts from none). A class that reads in its own way keeps the base's rule.
    bool ImportWhole(MemBlockReader& reader, double version, CellLinkList* links) override
    {
        if (typeid(*this) != typeid(Self)) return Cell::ImportWhole(reader, version, links);
        V read;
        if constexpr (!IsValueArray<V>::value) read = m_value;
        if (!ValueTraits<V>::Import(read, reader) || !IsFiniteValue(read)) return false;
        if constexpr (IsValueArray<V>::value) m_value.Swap(read);
        else m_value = read;
        return true;
    }

    virtual void Ini(const V& value) { m_value = value; }

    const V& Value() const { return m_value; }
    V& ValueM() { return m_value; }

protected:
    V m_value;
};

using VectorArray3D = VectorArray<Vec3<double>, double>;

// A value class that defines its own operations.
#define VALUE_CELL(Name, Type)                       \
    class Name : public ValueCell<Name, Type> {      \
        KALDO_CELL_KEYS(Name, Cell)                  \
    public:                                          \
        using ValueCell::ValueCell;                  \
        static Cell* Create() { return new Name(); } \
    };

VALUE_CELL(U64Cell, unsigned long long)
VALUE_CELL(FloatCell, float)
VALUE_CELL(DblCell, double)
VALUE_CELL(BoolCell, bool)
VALUE_CELL(PathCell, Path<char>)
VALUE_CELL(Vec2ICell, Vec2<int>)
VALUE_CELL(Vec2FCell, Vec2<float>)
VALUE_CELL(Vec2DCell, Vec2<double>)
VALUE_CELL(Vec3DCell, Vec3<double>)
VALUE_CELL(DADCell, DynamicArray<double>)
VALUE_CELL(DAV3DCell, VectorArray3D)
// Rays and coordinate systems start from zeros, so a new cell never streams indeterminate bytes.
VALUE_CELL(RayDCell, BRay<double>)
VALUE_CELL(CSysDCell, CSys<double>)

#undef VALUE_CELL

class Vec4DCell : public ValueCell<Vec4DCell, Vec4<double>> {
    KALDO_CELL_KEYS(Vec4DCell, Cell)
public:
    Vec4DCell() : ValueCell(Vec4<double>(0, 0, 0, 1)) {}
    using ValueCell::ValueCell;
    static Cell* Create() { return new Vec4DCell(); }
};

class AngleCell : public DblCell {
    KALDO_CELL_KEYS(AngleCell, DblCell)
public:
    using DblCell::DblCell;
    static Cell* Create() { return new AngleCell(); }
};

// A distance kept in host units, so that panels and geometry see host numbers; the stream holds
// meters. Ini takes meters.
class DistCell : public DblCell {
    KALDO_CELL_KEYS(DistCell, DblCell)
public:
    DistCell() = default;
    void Ini(const double& meters) override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    static Cell* Create() { return new DistCell(); }
};

class StringCell : public ValueCell<StringCell, DynamicString<char>> {
    KALDO_CELL_KEYS(StringCell, Cell)
public:
    using ValueCell::ValueCell;
    using ValueCell::operator==;
    explicit StringCell(const char* text) : ValueCell(DynamicString<char>(text)) {}

    // The text becomes empty; its storage is kept.
    virtual void Reset();
    virtual StringCell& operator=(const StringCell& other);
    // Compares the texts only, not the classes.
    virtual bool operator==(const StringCell& other) const;

    const char* Text() const { return m_value.Text(); }
    static Cell* Create() { return new StringCell(); }
};

class UiBox_Title : public StringCell {
    KALDO_CELL_KEYS(UiBox_Title, StringCell)
public:
    using StringCell::StringCell;
    using StringCell::operator=;
    static Cell* Create() { return new UiBox_Title(); }
};

// An index record; only its number is the value (copied, compared and streamed alone).
class IdxCell : public ValueCell<IdxCell, Index> {
    KALDO_CELL_KEYS(IdxCell, Cell)
public:
    IdxCell() = default;
    explicit IdxCell(int index) { m_value.m_value = index; }
    int IndexValue() const { return m_value.m_value; }
    Index& IndexM() { return m_value; }
    static Cell* Create() { return new IdxCell(); }
};

// The visibility a widget box is told to take. Compared by class alone; its value is copied and
// streamed (a signed 32-bit value) so that a script can carry it to the box. A stored form without
// the value (older data) keeps -1.
class UiBox_Visibility : public Cell {
    KALDO_CELL_KEYS(UiBox_Visibility, Cell)
public:
    static Cell* Create() { return new UiBox_Visibility(); }
    void Copy(const Cell& source) override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    int32_t m_value = -1;
};

// A vector that is also a hierarchical cell (the points of net-tool chains derive from it).
class Vec3DIoCell : public HCell {
    KALDO_CELL_KEYS(Vec3DIoCell, HCell)
public:
    Vec3DIoCell() : m_vec(0, 0, 0) {}

    void Copy(const Cell& source) override;
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long key) const override;
    bool operator==(const Cell& other) const override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    virtual void Ini(const Vec3<double>& v) { m_vec = v; }

    const Vec3<double>& Vec() const { return m_vec; }
    static HCell* Create() { return new Vec3DIoCell(); }

protected:
    Vec3<double> m_vec;
};

// A coordinate system shared through counted handles; it masters itself, so handles on it read
// null once it is gone.
class CSYSD_SM : public CSys<double>, public SHandleObj {
    SMaster<CSYSD_SM> m_self;

public:
    CSYSD_SM();
    CSYSD_SM(const CSYSD_SM& other);
    CSYSD_SM& operator=(const CSYSD_SM& other);
    ~CSYSD_SM() override;

    bool IsThisSM() const override { return true; }
    const SMaster<CSYSD_SM>* ThisSMC() const override { return &m_self; }
    const SSlave<CSYSD_SM>* ThisSLC() const override { return &m_self; }
    SMaster<CSYSD_SM>* ThisSM() override { return &m_self; }
    SSlave<CSYSD_SM>* ThisSL() override { return &m_self; }
};
