// The host's parameter blocks as the plug-in uses them: the description (ParamBlockDesc2), whose
// constructor and AddParam record their whole tag lists for exact comparison, and the block
// (IParamBlock2) with values by id, time and tab index, table counts and sub-animation numbers; a
// write while the host holds (theHold) puts an undo record of the parameter's old values.
// Header-only: the description and the block stay inside the module in this stand-in; the scene
// file reaches a block through its virtual slots (SuperClassID, Save, Load).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "standins/max/MaxHold.h"
#include "standins/max/MaxMesh.h"
#include "standins/max/MaxPlugin.h"
#include "standins/max/MaxSdk.h"

using ParamID = short;
using MapID = short;

class ParamBlockDesc2;
class ParamMap2UserDlgProc;
namespace maxsim {
// ParamBlockDesc2::SetUserDlgProc's host side: the installed rollouts' procSet, nothing without one.
MAXSIM_API void UserDlgProcSet(ParamBlockDesc2& desc, MapID map, ParamMap2UserDlgProc* proc);
}  // namespace maxsim

struct Point4 {
    float x = 0, y = 0, z = 0, w = 0;
    Point4() = default;
    Point4(float a, float b, float c, float d) : x(a), y(b), z(c), w(d) {}
    bool operator==(const Point4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// Interval and FOREVER come with MaxSdk.h.

// Parameter types; a table type is its element type with the 0x800 bit.
enum ParamType2 : int {
    TYPE_FLOAT = 0,
    TYPE_INT = 1,
    TYPE_RGBA = 2,
    TYPE_POINT3 = 3,
    TYPE_BOOL = 4,
    TYPE_STRING = 8,
    TYPE_MATRIX3 = 20,
    TYPE_POINT4 = 22,
    TYPE_REFTARG = 18,
    TYPE_FLOAT_TAB = 0x800,
    TYPE_INT_TAB = 0x801,
    TYPE_POINT3_TAB = 0x803,
    TYPE_BOOL_TAB = 0x804,
    TYPE_STRING_TAB = 0x808,
    TYPE_REFTARG_TAB = 0x812,
    TYPE_POINT4_TAB = 0x816,
};
inline constexpr int TYPE_TAB = 0x800;
// The super-class of a parameter block.
inline constexpr SClass_ID PARAMETER_BLOCK2_CLASS_ID = 0x82;
inline constexpr int P_ANIMATABLE = 0x00000001;

// The tags of a parameter's definition.
enum ParamTag : unsigned {
    p_default = 0xC0000000u,
    p_range = 0xC0000002u,
    p_ui = 0xC0000003u,
    p_end = 0xC0000400u,
};
// User interface control types and spinner edit types.
enum ControlType2 : int {
    TYPE_SPINNER = 0,
    TYPE_RADIO = 1,
    TYPE_SINGLECHEKBOX = 2,
    TYPE_EDITBOX = 5,
    TYPE_INTLISTBOX = 13
};
enum EditSpinnerType : int { EDITTYPE_INT = 0, EDITTYPE_FLOAT = 1, EDITTYPE_UNIVERSE = 2 };

// A recorded text: NUL-terminated units that the description keeps (made alone, the caller's
// text, which must outlive it). Compares and converts like the wide string it stands for.
class PBText {
public:
    PBText() = default;
    PBText(const MCHAR* t, std::size_t n) : m_text(t), m_size(n) {}
    const MCHAR* c_str() const { return m_text; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const MCHAR* begin() const { return m_text; }
    const MCHAR* end() const { return m_text + m_size; }
    operator std::wstring() const { return std::wstring(m_text, m_size); }
    bool operator==(const PBText& o) const
    {
        return m_size == o.m_size && std::equal(m_text, m_text + m_size, o.m_text);
    }

private:
    const MCHAR* m_text = L"";
    std::size_t m_size = 0;
};

// One recorded argument of a tag list: integers (ints, enums, tags, ids), reals (floats and
// doubles, as C varargs pass them), texts, points and pointers. A plain value: its text lives in
// the description that recorded it (the descriptions of a load hold thousands of arguments), and
// one payload holds whichever the kind is; the readers answer 0, empty or null for the others.
struct PBArg {
    enum Kind : unsigned char { kInt, kReal, kText, kPoint, kPointer } kind = kInt;
    bool null = false;

    static PBArg Int(long long v)
    {
        PBArg a;
        a.m_value.i = v;
        return a;
    }
    static PBArg Real(double v)
    {
        PBArg a;
        a.kind = kReal;
        a.m_value.d[0] = v;
        return a;
    }
    static PBArg Text(const MCHAR* t)
    {
        PBArg a;
        a.kind = kText;
        a.null = t == nullptr;
        a.m_value.text = t ? Chars{t, std::char_traits<MCHAR>::length(t)} : Chars{};
        return a;
    }
    static PBArg Point(double x, double y, double z, double w = 0)
    {
        PBArg a;
        a.kind = kPoint;
        a.m_value.d[0] = x;
        a.m_value.d[1] = y;
        a.m_value.d[2] = z;
        a.m_value.d[3] = w;
        return a;
    }
    static PBArg Pointer(const void* p)
    {
        PBArg a;
        a.kind = kPointer;
        a.m_value.pointer = p;
        return a;
    }

    // The integer of an integer argument.
    long long IntValue() const { return kind == kInt ? m_value.i : 0; }
    // Component k (0 to 3) of a point, the value of a real as its component 0; 0 otherwise.
    double RealAt(int k) const
    {
        if (kind == kPoint && k >= 0 && k < 4) return m_value.d[k];
        return kind == kReal && k == 0 ? m_value.d[0] : 0.0;
    }
    // The text of a text argument (empty for none).
    PBText TextValue() const { return kind == kText ? PBText(m_value.text.units, m_value.text.size) : PBText(); }
    const void* PointerValue() const { return kind == kPointer ? m_value.pointer : nullptr; }

    bool operator==(const PBArg& o) const
    {
        return kind == o.kind && IntValue() == o.IntValue() && RealAt(0) == o.RealAt(0) && RealAt(1) == o.RealAt(1) &&
               RealAt(2) == o.RealAt(2) && RealAt(3) == o.RealAt(3) && TextValue() == o.TextValue() && null == o.null &&
               PointerValue() == o.PointerValue();
    }

private:
    friend class ParamBlockDesc2;
    struct Chars {
        const MCHAR* units = L"";
        std::size_t size = 0;
    };
    union Value {
        long long i;
        double d[4];
        Chars text;
        const void* pointer;
        Value() : d{0, 0, 0, 0} {}
    } m_value;
};
static_assert(sizeof(PBArg) == 40);
static_assert(std::is_trivially_copyable_v<PBArg>);

// A parameter's recorded arguments: a run that lives in the description that recorded it (as
// its texts do). Reads and compares like a vector of arguments, and converts to one.
class PBArgs {
public:
    using value_type = PBArg;
    using iterator = const PBArg*;
    using const_iterator = const PBArg*;

    PBArgs() = default;
    PBArgs(const PBArg* first, std::size_t n) : m_first(first), m_size(n) {}
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const PBArg* begin() const { return m_first; }
    const PBArg* end() const { return m_first + m_size; }
    const PBArg& operator[](std::size_t i) const { return m_first[i]; }
    operator std::vector<PBArg>() const { return std::vector<PBArg>(begin(), end()); }
    bool operator==(const PBArgs& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }
    bool operator==(const std::vector<PBArg>& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

private:
    const PBArg* m_first = nullptr;
    std::size_t m_size = 0;
};

inline PBArg MakePBArg(int v) { return PBArg::Int(v); }
inline PBArg MakePBArg(unsigned v) { return PBArg::Int(v); }
inline PBArg MakePBArg(short v) { return PBArg::Int(v); }
inline PBArg MakePBArg(long v) { return PBArg::Int(v); }
inline PBArg MakePBArg(ParamTag v) { return PBArg::Int(v); }
inline PBArg MakePBArg(ParamType2 v) { return PBArg::Int(v); }
inline PBArg MakePBArg(ControlType2 v) { return PBArg::Int(v); }
inline PBArg MakePBArg(EditSpinnerType v) { return PBArg::Int(v); }
inline PBArg MakePBArg(float v) { return PBArg::Real(v); }
inline PBArg MakePBArg(double v) { return PBArg::Real(v); }
inline PBArg MakePBArg(const MCHAR* t) { return PBArg::Text(t); }
inline PBArg MakePBArg(MCHAR* t) { return PBArg::Text(t); }
inline PBArg MakePBArg(const Point3& p) { return PBArg::Point(p.x, p.y, p.z); }
inline PBArg MakePBArg(const Point4& p) { return PBArg::Point(p.x, p.y, p.z, p.w); }
inline PBArg MakePBArg(std::nullptr_t) { return PBArg::Pointer(nullptr); }
template <class T>
PBArg MakePBArg(T* p)
{
    return PBArg::Pointer(p);
}

class IParamMap2;

// The plug-in's procedure of one rollout of a description: the host sends it the rollout's window
// messages (WM_INITDIALOG first) and lets it go with DeleteThis.
class ParamMap2UserDlgProc {
public:
    virtual ~ParamMap2UserDlgProc() = default;
    virtual INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND window, UINT message, WPARAM w, LPARAM l) = 0;
    virtual void DeleteThis() = 0;
    virtual void SetParamBlock(IParamBlock2*) {}
};

// A description's flag bit: its rollouts are given by map records (one per rollout).
inline constexpr int P_MULTIMAP = 0x0200;
// A description's flag bit: the host makes the block of each new object (MakeAutoParamBlocks).
inline constexpr int P_AUTO_CONSTRUCT = 0x0004;

class ParamBlockDesc2 {
public:
    // One rollout of the description: map id, dialog template, title string, test flags, rollup
    // flags (1: starts closed), user procedure, category.
    struct MapSpec {
        MapID map_id;
        int dlg_template;
        int title;
        int test_flags;
        int rollup_flags;
        ParamMap2UserDlgProc* user_dlg_proc;
        int category;
    };

    struct ParamDef {
        ParamID id;
        PBArgs args;  // everything after the id, p_end included
        // Read from the arguments: the type, and for a table the initial size.
        int Type() const { return args.size() > 1 && args[1].kind == PBArg::kInt ? int(args[1].IntValue()) : -1; }
        int TableSize() const
        {
            return (Type() & TYPE_TAB) && args.size() > 2 && args[2].kind == PBArg::kInt ? int(args[2].IntValue()) : 1;
        }
    };

    // The flag word is the fifth argument; a class descriptor among the arguments gets the
    // description attached (and detached again when the description goes).
    template <class... Args>
    ParamBlockDesc2(BlockID id, Args... args) : m_id(id), m_ctor_args{MakePBArg(args)...}
    {
        for (PBArg& a : m_ctor_args) Own(a);
        if (m_ctor_args.size() > 3 && m_ctor_args[3].kind == PBArg::kInt) flags = int(m_ctor_args[3].IntValue());
        (Attach(args), ...);
    }
    ParamBlockDesc2(const ParamBlockDesc2&) = delete;
    ParamBlockDesc2& operator=(const ParamBlockDesc2&) = delete;
    ~ParamBlockDesc2()
    {
        for (MapSpec& spec : map_specs)
            if (spec.user_dlg_proc && !IsHeld(spec.user_dlg_proc)) spec.user_dlg_proc->DeleteThis();
        if (m_class_desc) m_class_desc->RemoveParamBlockDesc(this);
    }
    template <class... Args>
    void AddParam(ParamID id, Args... args)
    {
        const std::array<PBArg, sizeof...(Args)> made{MakePBArg(args)...};
        if (m_params.empty()) m_params.reserve(kFirstParams);
        m_params.push_back(ParamDef{id, Keep(made.data(), made.size())});
    }
    // Inserts a copy of the definition at place (at the end when past it); the place used.
    int TBInsertAt(int place, const ParamDef& def)
    {
        if (place < 0 || place > int(m_params.size())) place = int(m_params.size());
        m_params.insert(m_params.begin() + place, ParamDef{def.id, Keep(def.args.begin(), def.args.size())});
        return place;
    }
    // Recorded; the procedure of the rollout with that map id is replaced, and the one replaced
    // goes (DeleteThis) unless an open rollout holds it: that rollout takes the new one.
    void SetUserDlgProc(MapID map, ParamMap2UserDlgProc* proc)
    {
        m_dlg_procs.push_back({map, proc});
        for (MapSpec& spec : map_specs) {
            if (spec.map_id != map) continue;
            if (spec.user_dlg_proc && spec.user_dlg_proc != proc && !IsHeld(spec.user_dlg_proc))
                spec.user_dlg_proc->DeleteThis();
            spec.user_dlg_proc = proc;
        }
        // The host's open rollout of the map takes the new procedure.
        if (proc) maxsim::UserDlgProcSet(*this, map, proc);
    }
    // The host's rollouts: a rollout opened holds its procedure; closed, it lets it go (and the
    // description forgets it).
    void HostTakes(ParamMap2UserDlgProc* proc) { m_held.push_back(proc); }
    void HostReleases(ParamMap2UserDlgProc* proc)
    {
        m_held.erase(std::remove(m_held.begin(), m_held.end(), proc), m_held.end());
        for (MapSpec& spec : map_specs)
            if (spec.user_dlg_proc == proc) spec.user_dlg_proc = nullptr;
    }
    // Inserts a rollout record at place (at the end when past it); the place used.
    int MapSpecInsertAt(int place, const MapSpec& spec)
    {
        if (place < 0 || place > int(map_specs.size())) place = int(map_specs.size());
        map_specs.insert(map_specs.begin() + place, spec);
        return place;
    }
    ClassDesc2* ClassDescriptor() const { return m_class_desc; }

    BlockID ID() const { return m_id; }
    int Count() const { return int(m_params.size()); }
    const std::vector<PBArg>& ConstructorArgs() const { return m_ctor_args; }
    const std::vector<ParamDef>& Params() const { return m_params; }
    const ParamDef* Find(ParamID id) const
    {
        for (const ParamDef& p : m_params)
            if (p.id == id) return &p;
        return nullptr;
    }
    struct DlgProc {
        MapID map;
        ParamMap2UserDlgProc* proc;
    };
    const std::vector<DlgProc>& DlgProcs() const { return m_dlg_procs; }

    int flags = 0;
    int version = 0;
    std::vector<MapSpec> map_specs;

private:
    // The description's arguments and texts, in chunks that never move; each chunk twice the last
    // (up to a cap), so that a description of hundreds of arguments takes a few allocations.
    class Store {
    public:
        Store() = default;
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;
        ~Store()
        {
            while (m_chunks) {
                Chunk* next = m_chunks->next;
                ::operator delete(m_chunks);
                m_chunks = next;
            }
        }
        // Room for n bytes aligned to align (at most the chunk header's); null when none is left.
        void* Take(std::size_t n, std::size_t align)
        {
            std::size_t at = (m_used + align - 1) & ~(align - 1);
            if (!m_chunks || at + n > m_chunks->size) {
                const std::size_t size = std::max(n, m_next);
                void* raw = ::operator new(sizeof(Chunk) + size, std::nothrow);
                if (!raw) return nullptr;
                m_chunks = new (raw) Chunk{m_chunks, size};
                m_next = std::min(m_next * 2, kLastChunk);
                at = 0;
            }
            m_used = at + n;
            return reinterpret_cast<unsigned char*>(m_chunks + 1) + at;
        }

    private:
        struct alignas(std::max_align_t) Chunk {
            Chunk* next;
            std::size_t size;
        };
        static constexpr std::size_t kFirstChunk = 2048, kLastChunk = 32768;
        Chunk* m_chunks = nullptr;  // the newest first
        std::size_t m_used = 0;     // of the newest
        std::size_t m_next = kFirstChunk;
    };
    // The description's copy of n arguments, their texts its own too (empty when no room is left).
    PBArgs Keep(const PBArg* args, std::size_t n)
    {
        if (n == 0) return PBArgs();
        auto* copy = static_cast<PBArg*>(m_store.Take(n * sizeof(PBArg), alignof(PBArg)));
        if (!copy) return PBArgs();
        for (std::size_t k = 0; k < n; ++k) {
            copy[k] = args[k];
            Own(copy[k]);
        }
        return PBArgs(copy, n);
    }
    // A text argument takes this description's copy of its text (empty when none could be made).
    void Own(PBArg& a)
    {
        if (a.kind != PBArg::kText || a.null) return;
        const std::size_t n = a.m_value.text.size;
        auto* copy = static_cast<MCHAR*>(m_store.Take((n + 1) * sizeof(MCHAR), alignof(MCHAR)));
        if (!copy) {
            a.m_value.text = PBArg::Chars{};
            return;
        }
        std::copy(a.m_value.text.units, a.m_value.text.units + n, copy);
        copy[n] = 0;
        a.m_value.text = PBArg::Chars{copy, n};
    }
    bool IsHeld(const ParamMap2UserDlgProc* proc) const
    {
        return std::find(m_held.begin(), m_held.end(), proc) != m_held.end();
    }
    void Attach(ClassDesc2* cd)
    {
        if (!cd || m_class_desc) return;
        m_class_desc = cd;
        cd->AddParamBlockDesc(this);
    }
    template <class T>
    void Attach(const T&)
    {
    }
    // Room for a usual template's parameters from the first on.
    static constexpr std::size_t kFirstParams = 32;
    Store m_store;  // before the arguments that point into it
    BlockID m_id;
    ClassDesc2* m_class_desc = nullptr;
    std::vector<PBArg> m_ctor_args;
    std::vector<ParamDef> m_params;
    std::vector<DlgProc> m_dlg_procs;
    std::vector<ParamMap2UserDlgProc*> m_held;
};

// The block of one object: one slot per parameter of its description, a table's slots counted.
// A reference target: its object holds it as a reference; Clone copies every value.
class IParamBlock2 : public ReferenceTarget {
public:
    explicit IParamBlock2(const ParamBlockDesc2& desc) : m_id(desc.ID())
    {
        int low = 0, high = -1;
        for (const ParamBlockDesc2::ParamDef& d : desc.Params()) {
            const bool first = high < low;
            low = first ? d.id : std::min(low, int(d.id));
            high = first ? d.id : std::max(high, int(d.id));
        }
        m_low = low;
        m_index.assign(std::size_t(high - low + 1), -1);
        for (const ParamBlockDesc2::ParamDef& d : desc.Params()) {
            const int size = d.TableSize();
            m_params.emplace_back();
            m_params.back().id = d.id;
            m_params.back().type = d.Type();
            m_params.back().Resize(size > 0 ? size : 0);
            int& place = m_index[std::size_t(d.id - m_low)];
            if (place < 0) place = int(m_params.size() - 1);
        }
    }
    IParamBlock2& operator=(const IParamBlock2&) = delete;
    ~IParamBlock2() override { *m_alive = false; }
    BlockID ID() const { return m_id; }
    SClass_ID SuperClassID() override { return PARAMETER_BLOCK2_CLASS_ID; }
    ReferenceTarget* Clone(RemapDir& remap) override
    {
        auto* copy = new (std::nothrow) IParamBlock2(*this);
        if (copy) BaseClone(this, copy, remap);
        return copy;
    }

    BOOL SetValue(ParamID id, TimeValue, int v, int tab = 0)
    {
        Entry* e = At(id, tab, {TYPE_INT, TYPE_BOOL});
        return e ? (e->i = v, e->set = true, Wrote()) : FALSE;
    }
    BOOL SetValue(ParamID id, TimeValue, float v, int tab = 0)
    {
        Entry* e = At(id, tab, {TYPE_FLOAT});
        return e ? (e->f = v, e->set = true, Wrote()) : FALSE;
    }
    BOOL SetValue(ParamID id, TimeValue, const Point3& v, int tab = 0)
    {
        Entry* e = At(id, tab, {TYPE_POINT3});
        return e ? (e->p = Point4(v.x, v.y, v.z, 0), e->set = true, Wrote()) : FALSE;
    }
    BOOL SetValue(ParamID id, TimeValue, const Point4& v, int tab = 0)
    {
        Entry* e = At(id, tab, {TYPE_POINT4});
        return e ? (e->p = v, e->set = true, Wrote()) : FALSE;
    }
    BOOL SetValue(ParamID id, TimeValue, const Matrix3& v, int tab = 0)
    {
        Entry* e = At(id, tab, {TYPE_MATRIX3});
        return e ? (e->m.Set(v), e->set = true, Wrote()) : FALSE;
    }
    BOOL SetValue(ParamID id, TimeValue, const MCHAR* v, int tab = 0)
    {
        Entry* e = At(id, tab, {TYPE_STRING});
        if (!e) return FALSE;
        if (!v) e->text.reset();
        else if (e->text) e->text->assign(v);  // the text's storage reused
        else e->text.emplace(v);
        e->set = true;
        return Wrote();
    }
    BOOL SetValue(ParamID id, TimeValue, ReferenceTarget* v, int tab = 0)
    {
        Entry* e = At(id, tab, {TYPE_REFTARG});
        return e ? (e->ref = v, e->set = true, Wrote()) : FALSE;
    }

    BOOL GetValue(ParamID id, TimeValue, int& v, const Interval&, int tab = 0) const
    {
        const Entry* e = At(id, tab, {TYPE_INT, TYPE_BOOL});
        return e ? (v = e->i, TRUE) : FALSE;
    }
    BOOL GetValue(ParamID id, TimeValue, float& v, const Interval&, int tab = 0) const
    {
        const Entry* e = At(id, tab, {TYPE_FLOAT});
        return e ? (v = e->f, TRUE) : FALSE;
    }
    BOOL GetValue(ParamID id, TimeValue, Point3& v, const Interval&, int tab = 0) const
    {
        const Entry* e = At(id, tab, {TYPE_POINT3});
        return e ? (v = Point3(e->p.x, e->p.y, e->p.z), TRUE) : FALSE;
    }
    BOOL GetValue(ParamID id, TimeValue, Point4& v, const Interval&, int tab = 0) const
    {
        const Entry* e = At(id, tab, {TYPE_POINT4});
        return e ? (v = e->p, TRUE) : FALSE;
    }
    BOOL GetValue(ParamID id, TimeValue, Matrix3& v, const Interval&, int tab = 0) const
    {
        const Entry* e = At(id, tab, {TYPE_MATRIX3});
        return e ? (v = e->m.Get(), TRUE) : FALSE;
    }
    // A text entry never set (or set to none) reads as null.
    BOOL GetValue(ParamID id, TimeValue, const MCHAR*& v, const Interval&, int tab = 0) const
    {
        const Entry* e = At(id, tab, {TYPE_STRING});
        if (!e) return FALSE;
        v = e->text ? e->text->c_str() : nullptr;
        return TRUE;
    }
    BOOL GetValue(ParamID id, TimeValue, ReferenceTarget*& v, const Interval&, int tab = 0) const
    {
        const Entry* e = At(id, tab, {TYPE_REFTARG});
        return e ? (v = e->ref, TRUE) : FALSE;
    }

    // The values as the scene file keeps them: u16 block id, u32 parameter count, then per
    // parameter i16 id, i32 type, i32 entry count and per entry a set byte (0 or 1) and, when set,
    // the value: i32 (int, bool), f32 (float), 3, 4 or 12 f32 (point3, point4, matrix3), a
    // present byte, u32 count and UTF-16 units (string); a reference keeps no value.
    IOResult Save(ISave* isave) override
    {
        if (!isave) return IO_ERROR;
        BlockWriter w{isave};
        w.Put(std::uint16_t(m_id));
        w.Put(std::uint32_t(m_params.size()));
        for (const Param& p : m_params) {
            w.Put(std::int16_t(p.id));
            w.Put(std::int32_t(p.type));
            w.Put(std::int32_t(p.count));
            for (int k = 0; k < p.count; ++k) {
                const Entry& e = p.EntryAt(k);
                w.Put(std::uint8_t(e.set ? 1 : 0));
                if (e.set) w.Value(p.type & ~TYPE_TAB, e);
            }
        }
        return w.result;
    }
    // Reads what Save wrote into the entries this block declares under the same id and type (a
    // table takes the stored count); values of other ids or types, or of another block id, are
    // read over and dropped. IO_ERROR for a record cut short or a count larger than what is
    // left; what was read before stays.
    IOResult Load(ILoad* iload) override
    {
        if (!iload) return IO_ERROR;
        BlockReader r{iload};
        std::uint16_t block = 0;
        std::uint32_t params = 0;
        if (!r.Get(block) || !r.Get(params)) return IO_ERROR;
        for (std::uint32_t n = 0; n < params; ++n) {
            std::int16_t id = 0;
            std::int32_t type = 0, count = 0;
            // An entry takes one byte at least.
            if (!r.Get(id) || !r.Get(type) || !r.Get(count) || count < 0 ||
                std::uint64_t(count) > iload->CurChunkLengthLeft())
                return IO_ERROR;
            Param* p = block == m_id ? Find(ParamID(id)) : nullptr;
            if (p && p->type != type) p = nullptr;
            if (p && (p->type & TYPE_TAB)) p->Resize(count);
            for (int k = 0; k < count; ++k) {
                std::uint8_t set = 0;
                Entry e;
                if (!r.Get(set) || set > 1 || (set && !r.Value(type & ~TYPE_TAB, e))) return IO_ERROR;
                e.set = set != 0;
                if (p && k < p->count) {
                    ReferenceTarget* const ref = p->EntryAt(k).ref;
                    p->EntryAt(k) = std::move(e);
                    p->EntryAt(k).ref = ref;
                }
            }
            if (p) ++m_writes;
        }
        return IO_OK;
    }

    // A table's entry count (1 for a single value, 0 for an unknown id).
    int Count(ParamID id) const
    {
        const Param* p = Find(id);
        return p ? p->count : 0;
    }
    // Sets a table's count (new entries unset); the new count, or -1 for no table.
    int SetCount(ParamID id, int n)
    {
        Param* p = Find(id);
        if (!p || !(p->type & TYPE_TAB) || n < 0) return -1;
        Remember(id);
        p->Resize(n);
        ++m_writes;
        return n;
    }
    // The sub-animation number of the parameter: its place in the block; -1 for an unknown id.
    int GetAnimNum(ParamID id) const { return Place(id); }
    // Whether the entry was ever set.
    bool IsSet(ParamID id, int tab = 0) const
    {
        const Param* p = Find(id);
        return p && tab >= 0 && tab < p->count && p->EntryAt(tab).set;
    }
    int ParamCount() const { return int(m_params.size()); }
    int Writes() const { return m_writes; }

private:
    // A matrix entry's value, kept apart (few parameters are matrices): the identity until set.
    class EntryMatrix {
    public:
        EntryMatrix() = default;
        EntryMatrix(const EntryMatrix& o) : m_value(o.m_value ? new Matrix3(*o.m_value) : nullptr) {}
        EntryMatrix(EntryMatrix&&) noexcept = default;
        EntryMatrix& operator=(const EntryMatrix& o)
        {
            if (this == &o) return *this;
            if (o.m_value) Set(*o.m_value);
            else m_value.reset();
            return *this;
        }
        EntryMatrix& operator=(EntryMatrix&&) noexcept = default;
        const Matrix3& Get() const
        {
            static const Matrix3 identity;
            return m_value ? *m_value : identity;
        }
        void Set(const Matrix3& v)
        {
            if (m_value) *m_value = v;
            else m_value = std::make_unique<Matrix3>(v);
        }

    private:
        std::unique_ptr<Matrix3> m_value;
    };
    struct Entry {
        bool set = false;
        int i = 0;
        float f = 0;
        Point4 p;
        ReferenceTarget* ref = nullptr;
        EntryMatrix m;
        std::optional<std::wstring> text;
    };
    struct Param {
        ParamID id = 0;
        int type = 0;
        int count = 0;
        Entry first;  // entry 0 kept with the parameter: a single value is one read
        std::vector<Entry> rest;
        Entry& EntryAt(int k) { return k == 0 ? first : rest[std::size_t(k - 1)]; }
        const Entry& EntryAt(int k) const { return k == 0 ? first : rest[std::size_t(k - 1)]; }
        // New entries unset, as a resized array.
        void Resize(int n)
        {
            if (n == 0) first = Entry{};
            rest.resize(std::size_t(n > 1 ? n - 1 : 0));
            count = n;
        }
    };
    struct BlockWriter {
        ISave* save;
        IOResult result = IO_OK;
        template <class T>
        void Put(const T& v)
        {
            if (result == IO_OK) result = save->Write(&v, ULONG(sizeof v), nullptr);
        }
        void Floats(const float* f, int n)
        {
            for (int i = 0; i < n; ++i) Put(f[i]);
        }
        void Value(int type, const Entry& e)
        {
            switch (type) {
                case TYPE_INT:
                case TYPE_BOOL:
                    Put(std::int32_t(e.i));
                    break;
                case TYPE_FLOAT:
                    Put(e.f);
                    break;
                case TYPE_POINT3:
                case TYPE_POINT4: {
                    const float f[4] = {e.p.x, e.p.y, e.p.z, e.p.w};
                    Floats(f, type == TYPE_POINT3 ? 3 : 4);
                    break;
                }
                case TYPE_MATRIX3:
                    for (const Point3& row : e.m.Get().row) {
                        const float f[3] = {row.x, row.y, row.z};
                        Floats(f, 3);
                    }
                    break;
                case TYPE_STRING: {
                    Put(std::uint8_t(e.text ? 1 : 0));
                    if (!e.text) break;
                    std::vector<std::uint16_t> units;
                    for (wchar_t c : *e.text) {
                        const auto u = std::uint32_t(c);
                        if (u > 0xFFFF && u <= 0x10FFFF) {
                            units.push_back(std::uint16_t(0xD800 + ((u - 0x10000) >> 10)));
                            units.push_back(std::uint16_t(0xDC00 + ((u - 0x10000) & 0x3FF)));
                        } else {
                            units.push_back(std::uint16_t(u > 0xFFFF ? 0xFFFD : u));
                        }
                    }
                    Put(std::uint32_t(units.size()));
                    for (std::uint16_t u : units) Put(u);
                    break;
                }
                default:
                    break;
            }
        }
    };
    struct BlockReader {
        ILoad* load;
        template <class T>
        bool Get(T& v)
        {
            return load->Read(&v, ULONG(sizeof v), nullptr) == IO_OK;
        }
        bool Floats(float* f, int n)
        {
            for (int i = 0; i < n; ++i)
                if (!Get(f[i])) return false;
            return true;
        }
        bool Value(int type, Entry& e)
        {
            switch (type) {
                case TYPE_INT:
                case TYPE_BOOL: {
                    std::int32_t i = 0;
                    if (!Get(i)) return false;
                    e.i = i;
                    return true;
                }
                case TYPE_FLOAT:
                    return Get(e.f);
                case TYPE_POINT3:
                case TYPE_POINT4: {
                    float f[4] = {0, 0, 0, 0};
                    if (!Floats(f, type == TYPE_POINT3 ? 3 : 4)) return false;
                    e.p = Point4(f[0], f[1], f[2], f[3]);
                    return true;
                }
                case TYPE_MATRIX3: {
                    Matrix3 m;
                    for (Point3& row : m.row) {
                        float f[3];
                        if (!Floats(f, 3)) return false;
                        row = Point3(f[0], f[1], f[2]);
                    }
                    e.m.Set(m);
                    return true;
                }
                case TYPE_STRING: {
                    std::uint8_t present = 0;
                    std::uint32_t n = 0;
                    if (!Get(present) || present > 1) return false;
                    if (!present) return true;
                    if (!Get(n) || n > load->CurChunkLengthLeft() / 2) return false;
                    std::wstring text;
                    for (std::uint32_t k = 0; k < n; ++k) {
                        std::uint16_t u = 0;
                        if (!Get(u)) return false;
                        text.push_back(wchar_t(u));
                        const std::size_t m = text.size();
                        // A low half after a high half joins it.
                        if (m >= 2 && u >= 0xDC00 && u < 0xE000 && std::uint32_t(text[m - 2]) >= 0xD800 &&
                            std::uint32_t(text[m - 2]) < 0xDC00) {
                            const std::uint32_t c =
                                0x10000 + ((std::uint32_t(text[m - 2]) - 0xD800) << 10) + (u - 0xDC00);
                            text.resize(m - 2);
                            text.push_back(wchar_t(c));
                        }
                    }
                    e.text.emplace(std::move(text));
                    return true;
                }
                default:
                    return true;
            }
        }
    };
    // The place of the first parameter of id; -1 for an unknown id.
    int Place(ParamID id) const
    {
        const std::size_t k = std::size_t(int(id) - m_low);
        return int(id) >= m_low && k < m_index.size() ? m_index[k] : -1;
    }
    const Param* Find(ParamID id) const
    {
        const int place = Place(id);
        return place < 0 ? nullptr : &m_params[std::size_t(place)];
    }
    Param* Find(ParamID id)
    {
        const int place = Place(id);
        return place < 0 ? nullptr : &m_params[std::size_t(place)];
    }
    // The entry of a parameter whose element type is one of types; null otherwise.
    const Entry* At(ParamID id, int tab, std::initializer_list<int> types) const
    {
        const Param* p = Find(id);
        if (!p || tab < 0 || tab >= p->count) return nullptr;
        for (int t : types)
            if ((p->type & ~TYPE_TAB) == t) return &p->EntryAt(tab);
        return nullptr;
    }
    // For a write: the entry, its parameter's values kept for the host's undo while it holds.
    Entry* At(ParamID id, int tab, std::initializer_list<int> types)
    {
        auto* e = const_cast<Entry*>(static_cast<const IParamBlock2*>(this)->At(id, tab, types));
        if (e) Remember(id);
        return e;
    }
    // The undo record of one write: the parameter as it was; Restore keeps what it replaces for
    // Redo. A block gone before its records does nothing on their undo.
    class ValueRestore : public RestoreObj {
    public:
        ValueRestore(IParamBlock2& block, const Param& before)
            : m_alive(block.m_alive), m_block(&block), m_before(before), m_after(before)
        {
        }
        void Restore(int) override { Swap(m_before, m_after); }
        void Redo() override { Swap(m_after, m_before); }

    private:
        // The parameter becomes to; what it held goes into keep.
        void Swap(const Param& to, Param& keep)
        {
            if (!*m_alive) return;
            Param* p = m_block->Find(to.id);
            if (!p) return;
            keep = *p;
            *p = to;
            ++m_block->m_writes;
        }
        std::shared_ptr<bool> m_alive;
        IParamBlock2* m_block;
        Param m_before, m_after;
    };
    void Remember(ParamID id)
    {
        if (!theHold.Holding()) return;
        const Param* p = Find(id);
        if (auto* r = p ? new (std::nothrow) ValueRestore(*this, *p) : nullptr) theHold.Put(r);
    }
    BOOL Wrote()
    {
        ++m_writes;
        return TRUE;
    }
    IParamBlock2(const IParamBlock2& o)
        : ReferenceTarget(), m_params(o.m_params), m_index(o.m_index), m_low(o.m_low), m_id(o.m_id)
    {
    }
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<Param> m_params;
    // The place of the first parameter of each id, by id - m_low (-1: none).
    std::vector<int> m_index;
    int m_low = 0;
    BlockID m_id = 0;
    int m_writes = 0;
};
