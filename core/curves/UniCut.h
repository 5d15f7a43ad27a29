#pragma once
// Cut values: Val is a parameter with its byte form and a periodic comparison; UniCut is a cut
// along an edge with its own master record (links held elsewhere read empty once it is gone) and
// the source objects that produced it, which it owns.

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/foundation/Container.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/SMasterSlave.h"

template <class T>
class Val {
public:
    T value = T(0);

    Val() = default;
    explicit Val(T v) : value(v) {}
    Val(const Val&) = default;
    Val& operator=(const Val&) = default;
    virtual ~Val() = default;

    virtual void Copy(const Val& o) { value = o.value; }
    // The bytes of value, little-endian; false when the data ended first (value unchanged then).
    virtual bool Import(MemBlockReader& reader)
    {
        unsigned char b[sizeof(T)];
        if (!reader.ReadNextRaw(b, sizeof(T))) return false;
        Bits u = 0;
        for (std::size_t k = 0; k < sizeof(T); ++k) u |= Bits(b[k]) << (8 * k);
        std::memcpy(&value, &u, sizeof(T));
        return true;
    }
    virtual bool Export(MemBlockWriter& writer) const
    {
        Bits u;
        std::memcpy(&u, &value, sizeof(T));
        unsigned char b[sizeof(T)];
        for (std::size_t k = 0; k < sizeof(T); ++k) b[k] = static_cast<unsigned char>(u >> (8 * k));
        return writer.AddRaw(b, sizeof(T));
    }
    virtual void SetVal(const T& v) { value = v; }

    // Equal within threshold, the other value also taken one period up when that brings it closer.
    bool IsEqualThreshLoop(const Val& o, T period, T threshold) const
    {
        const T d = value, c = o.value;
        if (c >= d - threshold && c <= d + threshold) return true;
        if (c < d) return c + period >= d - threshold && c + period <= d + threshold;
        return d + period >= c - threshold && d + period <= c + threshold;
    }

private:
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "values are 32 or 64 bits wide");
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
};

// What produced a cut; the mesh engine's sources implement it.
class SrcObj {
public:
    SrcObj() = default;
    SrcObj(const SrcObj&) = default;
    SrcObj& operator=(const SrcObj&) = default;
    virtual ~SrcObj() = default;

    virtual SrcObj* Clone() const = 0;
    virtual bool IsEqual(const SrcObj& o) const = 0;
};

template <>
struct ContainerCopy<SrcObj> : ContainerCopyByClone<SrcObj> {
};

template <class T>
class UniCut : public Val<T>, public SHandleObj {
public:
    SMaster<UniCut> master;
    Container<SrcObj> sources;

    explicit UniCut(T v) : Val<T>(v), master(this, kOwnMaster) {}
    // Takes the source over when it is not null.
    UniCut(T v, SrcObj* src) : Val<T>(v), master(this, kOwnMaster)
    {
        if (src != nullptr) sources.Move(src, 1);
    }
    UniCut(T v, const Container<SrcObj>& src) : Val<T>(v), master(this, kOwnMaster) { AddClones(src); }
    UniCut(const UniCut&) = delete;
    UniCut& operator=(const UniCut&) = delete;
    ~UniCut() override
    {
        // Links read empty from here on, while the sources are destroyed.
        master.DetachObj();
        sources.ResetMem();
    }

    // The other must be a UniCut: its sources' clones are appended and its value taken.
    void Copy(const Val<T>& o) override
    {
        const UniCut* u = dynamic_cast<const UniCut*>(&o);
        if (u != nullptr) AddClones(u->sources);
        this->value = o.value;
    }

    bool IsThisSM() const override { return true; }
    const SMaster<UniCut>* ThisSMC() const override { return &master; }
    const SSlave<UniCut>* ThisSLC() const override { return &master; }
    SMaster<UniCut>* ThisSM() override { return &master; }
    SSlave<UniCut>* ThisSL() override { return &master; }

    int FindSrcObj(const SrcObj& s) const
    {
        for (int j = 0; j < sources.Count(); ++j)
            if (sources[j] != nullptr && sources[j]->IsEqual(s)) return j;
        return -1;
    }

private:
    void AddClones(const Container<SrcObj>& src)
    {
        for (int j = 0; j < src.Count(); ++j) {
            if (src[j] == nullptr) continue;
            SrcObj* c = src[j]->Clone();
            if (c != nullptr) sources.Move(c, src.Count());
        }
    }
};

// Made once for float and double, in UniCut.cpp; including files do not make them again.
#define KALDO_UNI_CUT_EXTERN(T)   \
    extern template class Val<T>; \
    extern template class UniCut<T>;
KALDO_UNI_CUT_EXTERN(float)
KALDO_UNI_CUT_EXTERN(double)
#undef KALDO_UNI_CUT_EXTERN
