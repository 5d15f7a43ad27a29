// Declared tags: every hierarchical class lists its tags once, in order, and gets from that list
// its construction, AllocTags, DefaultTags, the dependents steps and the legacy-tag lookups.
//
// A class derives from DeclaredHCell<Self, Base> (Base: HCell or another declaring class),
// states the number of its own tags with KALDO_DECLARE_TAGS(n), names their positions (the bases' tags
// come first, so its first tag sits at kBaseTags) and defines the list in its own source file:
//
//   class Door : public DeclaredHCell<Door> {
//       KALDO_CELL_KEYS(Door, HCell)
//       KALDO_DECLARE_TAGS(2)
//   public:
//       enum : int { kWidth = kBaseTags, kLabel };
//       static HCell* Create() { return new Door(); }
//   };
//
//   const s_TagDecl Door::kTags[] = {
//       ValueTag<DistCell, DblArg(0.9)>("Width"),  // a default: Ini(0.9 meters)
//       ValueTag<StringCell>("Label", kDependents),  // no default; changes reach its links
//
// Floating-point defaults are spelled DblArg(x): a double is no template argument before C++20
// compilers that take floating-point ones (not every one does); DblArg keeps its exact bits.
//   };
//
// Old tags that older data still carries are listed with KALDO_DECLARE_LEGACY_TAGS(n) and a
// kLegacyTags list of stored name, value class, last version carrying the tag, the version at
// which the target path is resolved, and the target path by tag names ("PARENT" for the cell
// that holds this one).
//
// A class of the options tree also states `static constexpr bool kOptionTags = true;`: each tag it
// makes is then marked, with everything below it, as an option tag right after its creation.
//
// Generated members reach tags by position, never by name; only the legacy lookups compare names.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/values/EnumICell.h"

#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

struct s_TagDecl {
    const char* name;
    Cell* (*make)();             // the value cell with its initial value; null for an external tag
    void (*set_default)(Cell&);  // the declared default, null when none is declared
    bool dependents;             // the tag's changes are passed on to its links
};

struct s_LegacyTagDecl {
    const char* name;              // the stored name
    unsigned long long value_key;  // the stored value class
    Cell* (*make)();               // a value cell of that class
    double version;                // the last data version that carries the tag
    double path_version;           // the version at which the target path is resolved
    const char* path[4];           // the target's steps by name; unused steps null
};

inline constexpr bool kDependents = true;

// The position of the declared tag called name among the first count, searched from the last;
// -1 when none (or no name).
inline int FindTagDecl(const s_TagDecl* tags, int count, const char* name)
{
    if (name)
        for (int i = count - 1; i >= 0; --i)
            if (std::strcmp(tags[i].name, name) == 0) return i;
    return -1;
}

// A double as a template argument: its bit pattern, so the value comes back bit for bit.
struct DblArg {
    unsigned long long bits;
    constexpr DblArg(double value) : bits(std::bit_cast<unsigned long long>(value)) {}
    constexpr double Value() const { return std::bit_cast<double>(bits); }
};

namespace tag_decl {
template <class T>
constexpr T Arg(T value)
{
    return value;
}
constexpr double Arg(DblArg value) { return value.Value(); }

template <class C>
Cell* Make()
{
    return C::Create();
}

template <class C, auto... V>
void ApplyDefault(Cell& cell)
{
    C& c = static_cast<C&>(cell);
    if constexpr (std::is_base_of_v<EnumICell, C>) c.IntM() = int(Arg(V)...);
    else if constexpr (requires { c.Ini(Arg(V)...); }) c.Ini(Arg(V)...);
    else c.Ini(typename C::ValueType(Arg(V)...));
}

template <class C, auto... V>
Cell* MakeWithDefault()
{
    Cell* c = C::Create();
    if (c) ApplyDefault<C, V...>(*c);
    return c;
}
}  // namespace tag_decl

// A value tag of class C; V... are the arguments of its default (none: the class's own initial
// value, and the default step sets nothing): integers, enumerators, bools and DblArg(x).
template <class C, auto... V>
constexpr s_TagDecl ValueTag(const char* name, bool dependents = false)
{
    // g++ takes a double here, clang before 18 does not: one spelling for all.
    static_assert((!std::is_floating_point_v<decltype(V)> && ...), "spell a floating-point default DblArg(x)");
    if constexpr (sizeof...(V) == 0) return s_TagDecl{name, &tag_decl::Make<C>, nullptr, dependents};
    else return s_TagDecl{name, &tag_decl::MakeWithDefault<C, V...>, &tag_decl::ApplyDefault<C, V...>, dependents};
}

constexpr s_TagDecl ExternalTag(const char* name) { return s_TagDecl{name, nullptr, nullptr, false}; }

template <class C>
constexpr s_LegacyTagDecl LegacyTagDecl(const char* name, double version, double pathVersion, const char* step1,
                                        const char* step2 = nullptr, const char* step3 = nullptr,
                                        const char* step4 = nullptr)
{
    return s_LegacyTagDecl{name, C::kShortKey, &tag_decl::Make<C>, version, pathVersion, {step1, step2, step3, step4}};
}

#define KALDO_DECLARE_TAGS(OwnCount)                       \
public:                                                    \
    static constexpr int kOwnTags = OwnCount;              \
    static constexpr int kTagCount = kBaseTags + OwnCount; \
    static const s_TagDecl kTags[OwnCount];

#define KALDO_DECLARE_LEGACY_TAGS(Count)       \
public:                                        \
    static constexpr int kLegacyCount = Count; \
    static const s_LegacyTagDecl kLegacyTags[Count];

template <class Self, class Base = HCell>
class DeclaredHCell : public Base {
public:
    static constexpr int kBaseTags = [] {
        if constexpr (requires { Base::kTagCount; }) return Base::kTagCount;
        else return 0;
    }();
    // A class that declares no legacy tags keeps its base's lookups.
    static constexpr int kLegacyCount = 0;

    DeclaredHCell() { MakeOwnTags(); }
    // For a base made with arguments (an object on its caller's elements).
    template <class A0, class... A>
    requires(!std::is_base_of_v<DeclaredHCell, std::remove_cvref_t<A0>>) explicit DeclaredHCell(A0&& a0, A&&... a)
        : Base(std::forward<A0>(a0), std::forward<A>(a)...)
    {
        MakeOwnTags();
    }

    void AllocTags() override
    {
        if (this->TagCount() >= Self::kTagCount) return;
        if (this->TagCount() < kBaseTags) Base::AllocTags();
        MakeOwnTags();
    }

    // Own tags from the last declared to the first, then the bases' in the same order.
    void DefaultTags() override
    {
        for (int i = Self::kOwnTags - 1; i >= 0; --i) DefaultStep(i);
        Base::DefaultTags();
    }

    void AllocLegacyTag(int index, SObject<LegacyTag>& holder) override
    {
        if constexpr (Self::kLegacyCount == 0) {
            Base::AllocLegacyTag(index, holder);
        } else {
            if (index < 0 || index >= Self::kLegacyCount) return;
            const s_LegacyTagDecl& d = Self::kLegacyTags[index];
            Cell* value = d.make();
            TagPath path;
            path.m_by_name = true;
            const char* n[4] = {nullptr, nullptr, nullptr, nullptr};
            for (int k = 0; k < 4 && d.path[k]; ++k) {
                path.AddItem(k == 0 ? Self::kShortKey : 0, -1, 0, d.path[k]);
                path.m_name = d.path[k];
                n[k] = d.path[k];
            }
            path.SetStringPath(Self::kFullKey, Self::kShortKey, n[0], 0, n[1], 0, n[2], 0, n[3], 0);
            LegacyTag* tag = new LegacyTag(*this, d.version, value, DynamicString<char>(d.name), d.path_version, path);
            if (HCell* h = dynamic_cast<HCell*>(value)) h->ConnectTagParent(*tag);
            holder.SetObj(tag);
        }
    }

    int LegacyTagFindByVerName(double version, const char* name, double best) const override
    {
        if constexpr (Self::kLegacyCount == 0) return Base::LegacyTagFindByVerName(version, name, best);
        else return FindLegacy(version, name, 0, false, best);
    }

    int LegacyTagFindByVerNameKey(double version, const char* name, unsigned long long key, double best) const override
    {
        if constexpr (Self::kLegacyCount == 0) return Base::LegacyTagFindByVerNameKey(version, name, key, best);
        else return FindLegacy(version, name, key, true, best);
    }

protected:
    // The dependents step of the tag at position: dead links are dropped, clean linked cells
    // made dirty; gives the tag's value cell.
    Cell* DirtSynap(int position) { return this->DirtTagLinks(position); }

private:
    void MakeOwnTags()
    {
        for (int i = 0; i < Self::kOwnTags; ++i) {
            const s_TagDecl& d = Self::kTags[i];
            if (!d.make) {
                if (!this->AddExTag(d.name)) return;
                continue;
            }
            Tag* tag = this->AddValueTag(d.name, d.make());
            if (!tag) return;  // short of memory: the later tags would stand at wrong positions
            if constexpr (requires { Self::kOptionTags; })
                if (Self::kOptionTags) tag->SetOptFlagRecur();
        }
    }

    void DefaultStep(int i)
    {
        const s_TagDecl& d = Self::kTags[i];
        if (!d.make) return;
        Tag* tag = this->TagValueAt(kBaseTags + i);
        if (!tag) return;
        if (d.set_default && tag->Value()) {
            d.set_default(*tag->Value());
            tag->Dirty();
        }
        // Defaults reach a hierarchical value's own tags; the class chain is walked through the
        // table, so an unregistered key simply ends the test.
        Cell* value = tag->Value();
        if (!value) return;
        unsigned long long key = value->ShortKey();
        for (int guard = 0; key != 0 && key != HCell::kShortKey && guard < 4096; ++guard) {
            const s_CellDescriptor* desc = Cell::FindDescriptor(key);
            if (!desc || !desc->BaseShortKeyStat) return;
            key = desc->BaseShortKeyStat();
        }
        if (key == HCell::kShortKey)
            if (HCell* h = dynamic_cast<HCell*>(value)) h->DefaultTags();
    }

    // The declared legacy tag with the smallest distance V1 - version in [0, best); of equal
    // distances the one declared last.
    int FindLegacy(double version, const char* name, unsigned long long key, bool keyed, double best) const
    {
        int answer = -1;
        if (!name) return -1;
        for (int i = Self::kLegacyCount - 1; i >= 0; --i) {
            const s_LegacyTagDecl& d = Self::kLegacyTags[i];
            if (std::strcmp(d.name, name) != 0) continue;
            if (keyed && d.value_key != key) continue;
            const double distance = d.version - version;
            if (distance >= 0 && distance < best) {
                best = distance;
                answer = i;
            }
        }
        return answer;
    }
};
