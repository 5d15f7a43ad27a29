// maxsim: the host's materials, the scene's material library and the weak reference holders.
#include "standins/max/MaxMtl.h"
#include "standins/max/MaxSim.h"

#include <algorithm>
#include <cwchar>

namespace maxsim {
// Creates, registers and destroys the host's materials, and keeps the two intrusive lists behind
// the weak references. The New functions enter each material in the registry that Mtls() holds;
// DeleteMtl and ResetMaterials take it out, clear it from the nodes and delete it. The library
// only points at materials and deletes none. A SingleWeakRefMaker sits in a global list for its
// whole life and, while it has a target, in that target's own list too, so ~ReferenceTarget can
// empty the holders that still point at it.
void ForgetMtlInNodes(Mtl* mtl);
}

namespace {

struct MtlState {
    std::vector<Mtl*> made;  // every host material not deleted yet
    SingleWeakRefMaker* firstHolder = nullptr;
    MtlBaseLib library;
};

// The static is built on first use, so a weak holder that is itself a global can register from its
// constructor, whatever the order of initialisation, and the state then outlives it.
MtlState& Mtls()
{
    static MtlState state;
    return state;
}

template <class T>
void Erase(std::vector<T*>& v, T* item)
{
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

template <class T>
T* Made(T* m)
{
    Mtls().made.push_back(m);
    return m;
}

}  // namespace

// DeleteAllRefs moves m_firstHolder on to the next holder, which is what ends the loop. The makers
// lose their m_taken entry because ~ReferenceMaker later walks that list and would otherwise reach
// a deleted target.
ReferenceTarget::~ReferenceTarget()
{
    while (m_firstHolder) m_firstHolder->DeleteAllRefs();
    // Makers referencing this forget it.
    for (ReferenceMaker* m : m_dependents) std::erase(m->m_taken, this);
}

MtlBase::~MtlBase() = default;
SClass_ID MtlBase::SuperClassID() { return 0xC00; }
WStr MtlBase::GetName() const { return m_name; }
void MtlBase::SetName(const MCHAR* name) { m_name = name ? name : L""; }

Mtl::~Mtl() = default;
Color Mtl::GetDiffuse(int, BOOL) { return Color(); }
int Mtl::NumSubMtls() { return 0; }
Mtl* Mtl::GetSubMtl(int) { return nullptr; }
BOOL Mtl::IsMultiMtl() { return FALSE; }
void Mtl::SetAmbient(Color, TimeValue) {}
void Mtl::SetDiffuse(Color, TimeValue) {}
Color Mtl::GetAmbient(int, BOOL) { return Color(); }

StdMat::~StdMat() = default;
Class_ID StdMat::ClassID() { return DMTL_CLASS_ID; }
Color StdMat::GetDiffuse(int, BOOL) { return m_diffuse; }
void StdMat::SetAmbient(Color c, TimeValue) { m_ambient = c; }
void StdMat::SetDiffuse(Color c, TimeValue) { m_diffuse = c; }
Color StdMat::GetAmbient(int, BOOL) { return m_ambient; }

MultiMtl::~MultiMtl() = default;
Class_ID MultiMtl::ClassID() { return MULTI_CLASS_ID; }
int MultiMtl::NumSubMtls() { return int(m_subs.size()); }
Mtl* MultiMtl::GetSubMtl(int i) { return i >= 0 && i < NumSubMtls() ? m_subs[std::size_t(i)] : nullptr; }
BOOL MultiMtl::IsMultiMtl() { return TRUE; }
Color MultiMtl::GetDiffuse(int mtlNum, BOOL backFace)
{
    const int n = NumSubMtls();
    // The double modulo wraps any number into 0..n-1, negative ones too: with 10 slots, 13 gives
    // 3, and -1 gives -1 + 10 = 9. An empty slot or no slots gives the default colour.
    Mtl* sub = n > 0 ? GetSubMtl(((mtlNum % n) + n) % n) : nullptr;
    return sub ? sub->GetDiffuse(0, backFace) : Color();
}
void MultiMtl::SetNumSubMtls(int n)
{
    if (n < 0) n = 0;
    // Both vectors are always resized together, so a bounds check against m_subs also covers
    // m_slotNames.
    m_subs.resize(std::size_t(n), nullptr);
    m_slotNames.resize(std::size_t(n));
}
void MultiMtl::SetSubMtlAndName(int i, Mtl* m, const WStr& slotName)
{
    if (i < 0) return;
    // Writing past the end grows the material: setting slot 12 of 10 makes 13 slots, with 10 and
    // 11 null and unnamed.
    if (i >= NumSubMtls()) SetNumSubMtls(i + 1);
    m_subs[std::size_t(i)] = m;
    m_slotNames[std::size_t(i)] = slotName;
}
WStr MultiMtl::GetSubMtlSlotName(int i) { return i >= 0 && i < NumSubMtls() ? m_slotNames[std::size_t(i)] : WStr(); }

MtlBaseLib::~MtlBaseLib() = default;
int MtlBaseLib::Count() { return int(m_items.size()); }
void MtlBaseLib::Clear() { m_items.clear(); }
void MtlBaseLib::Remove(MtlBase* m) { Erase(m_items, m); }
MtlBase* MtlBaseLib::operator[](int i) { return i >= 0 && i < Count() ? m_items[std::size_t(i)] : nullptr; }
void MtlBaseLib::Add(MtlBase* m)
{
    if (m && std::find(m_items.begin(), m_items.end(), m) == m_items.end()) m_items.push_back(m);
}

StdMat* NewDefaultStdMat() { return Made(new StdMat()); }
MultiMtl* NewDefaultMultiMtl()
{
    MultiMtl* m = Made(new MultiMtl());
    m->SetNumSubMtls(10);
    return m;
}

SingleWeakRefMaker::SingleWeakRefMaker()
{
    m_next = Mtls().firstHolder;
    if (m_next) m_next->m_prev = this;
    Mtls().firstHolder = this;
}
SingleWeakRefMaker::~SingleWeakRefMaker()
{
    DeleteAllRefs();
    if (m_prev) m_prev->m_next = m_next;
    else Mtls().firstHolder = m_next;
    if (m_next) m_next->m_prev = m_prev;
}
void SingleWeakRefMaker::SetRef(ReferenceTarget* target)
{
    if (target == m_target) return;
    // Must run before m_target changes, since unlinking the first holder writes to the old
    // target's m_firstHolder.
    DeleteAllRefs();
    m_target = target;
    if (!target) return;
    m_nextOfTarget = target->m_firstHolder;
    if (m_nextOfTarget) m_nextOfTarget->m_prevOfTarget = this;
    target->m_firstHolder = this;
}
ReferenceTarget* SingleWeakRefMaker::GetRef() const { return m_target; }
void SingleWeakRefMaker::DeleteAllRefs()
{
    if (m_target) {
        if (m_prevOfTarget) m_prevOfTarget->m_nextOfTarget = m_nextOfTarget;
        else m_target->m_firstHolder = m_nextOfTarget;
        if (m_nextOfTarget) m_nextOfTarget->m_prevOfTarget = m_prevOfTarget;
    }
    m_prevOfTarget = m_nextOfTarget = nullptr;
    m_target = nullptr;
}
void SingleWeakRefMaker::SetAutoDropRefOnShutdown(bool drop) { m_dropOnShutdown = drop; }
bool SingleWeakRefMaker::DropsOnShutdown() const { return m_dropOnShutdown; }

namespace {
// A material of any class, without colours of its own.
class ClassMtl final : public Mtl {
public:
    explicit ClassMtl(Class_ID id) : m_id(id) {}
    Class_ID ClassID() override { return m_id; }

private:
    Class_ID m_id;
};
}  // namespace

namespace maxsim {

Mtl* NewMtlOfClass(Class_ID id) { return Made(new ClassMtl(id)); }

std::vector<Mtl*> MaterialInstances()
{
    // By class in the order of each class's first material, then in creation order.
    std::vector<Mtl*> out;
    std::vector<Class_ID> classes;
    for (Mtl* m : Mtls().made)
        if (std::find(classes.begin(), classes.end(), m->ClassID()) == classes.end()) classes.push_back(m->ClassID());
    // Materials made as standard A, multi B, standard C come out as A, C, B.
    for (const Class_ID& c : classes)
        for (Mtl* m : Mtls().made)
            if (m->ClassID() == c) out.push_back(m);
    return out;
}

MtlBaseLib* SceneMtls() { return &Mtls().library; }
int MaterialCount() { return int(Mtls().made.size()); }

// The pointer leaves the registry, the nodes and the library before the delete; the weak holders
// are emptied by the destructor itself. Null does nothing.
void DeleteMtl(Mtl* mtl)
{
    if (!mtl) return;
    Erase(Mtls().made, mtl);
    ForgetMtlInNodes(mtl);
    Mtls().library.Remove(mtl);
    delete mtl;
}

void ShutDownRefs()
{
    // DeleteAllRefs changes only the links of the target's list, so h->m_next still leads on
    // through the global list.
    for (SingleWeakRefMaker* h = Mtls().firstHolder; h; h = h->m_next)
        if (h->DropsOnShutdown()) h->DeleteAllRefs();
}

void ResetMaterials()
{
    // Works on a copy with the registry already emptied, so the loop does not depend on a list
    // that changes while destructors run.
    const std::vector<Mtl*> made = Mtls().made;
    Mtls().made.clear();
    for (Mtl* m : made) {
        maxsim::ForgetMtlInNodes(m);
        delete m;
    }
    Mtls().library.Clear();
}

}  // namespace maxsim
