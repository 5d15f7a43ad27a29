// The host's materials as the plug-in sees them: the material base with its name and diffuse
// colour, the standard material, the multi-material with named slots, the scene's material
// library, and the weak reference holder that drops its target when the target is deleted or the
// host shuts down. The materials live in maxsim (the host owns and deletes them).
#pragma once

#include "standins/max/MaxSdk.h"

#include <vector>

struct Color {
    float r = 0, g = 0, b = 0;
    Color() = default;
    Color(float red, float green, float blue) : r(red), g(green), b(blue) {}
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b; }
};

class MAXSIM_API MtlBase : public ReferenceTarget {
public:
    ~MtlBase() override;
    SClass_ID SuperClassID() override;
    virtual WStr GetName() const;
    virtual void SetName(const MCHAR* name);

private:
    WStr m_name;
};

class MAXSIM_API Mtl : public MtlBase {
public:
    ~Mtl() override;
    // The diffuse colour of sub-material mtlNum, front face.
    virtual Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE);
    virtual int NumSubMtls();
    virtual Mtl* GetSubMtl(int i);
    virtual BOOL IsMultiMtl();
    // A material without colours of its own ignores them.
    virtual void SetAmbient(Color c, TimeValue t);
    virtual void SetDiffuse(Color c, TimeValue t);
    virtual Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE);
};

class MAXSIM_API StdMat : public Mtl {
public:
    ~StdMat() override;
    Class_ID ClassID() override;
    Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) override;
    void SetAmbient(Color c, TimeValue t) override;
    void SetDiffuse(Color c, TimeValue t) override;
    Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE) override;

private:
    Color m_ambient{0.588f, 0.588f, 0.588f};
    Color m_diffuse{0.588f, 0.588f, 0.588f};
};

// Slots, each a sub-material (or none) under a slot name.
class MAXSIM_API MultiMtl : public Mtl {
public:
    ~MultiMtl() override;
    Class_ID ClassID() override;
    int NumSubMtls() override;
    Mtl* GetSubMtl(int i) override;
    BOOL IsMultiMtl() override;
    Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) override;
    virtual void SetNumSubMtls(int n);
    virtual void SetSubMtlAndName(int i, Mtl* m, const WStr& slotName);
    virtual WStr GetSubMtlSlotName(int i);

private:
    std::vector<Mtl*> m_subs;
    std::vector<WStr> m_slotNames;
};

// The scene's material library: plain and multi-materials, in order (not owned).
class MAXSIM_API MtlBaseLib {
public:
    virtual ~MtlBaseLib();
    virtual int Count();
    // Null for an index out of range.
    virtual MtlBase* operator[](int i);
    virtual void Add(MtlBase* m);
    virtual void Remove(MtlBase* m);
    virtual void Clear();

private:
    std::vector<MtlBase*> m_items;
};

// A new standard material (grey) and a new multi-material (10 empty slots), owned by the host.
MAXSIM_API StdMat* NewDefaultStdMat();
MAXSIM_API MultiMtl* NewDefaultMultiMtl();
inline constexpr Class_ID DMTL_CLASS_ID(2, 0);
inline constexpr Class_ID MULTI_CLASS_ID(0x200, 0);

namespace maxsim {
MAXSIM_API void ShutDownRefs();
}

// One weak reference: not owning, dropped when the target is deleted and, when asked for, at the
// host's shut-down.
class MAXSIM_API SingleWeakRefMaker {
public:
    SingleWeakRefMaker();
    SingleWeakRefMaker(const SingleWeakRefMaker&) = delete;
    SingleWeakRefMaker& operator=(const SingleWeakRefMaker&) = delete;
    virtual ~SingleWeakRefMaker();
    virtual void SetRef(ReferenceTarget* target);
    virtual ReferenceTarget* GetRef() const;
    virtual void DeleteAllRefs();
    virtual void SetAutoDropRefOnShutdown(bool drop);
    bool DropsOnShutdown() const;

private:
    friend class ReferenceTarget;
    friend void maxsim::ShutDownRefs();
    ReferenceTarget* m_target = nullptr;
    bool m_dropOnShutdown = false;
    // Linked among the target's holders and among every holder (insertion and removal in
    // constant time).
    SingleWeakRefMaker* m_prevOfTarget = nullptr;
    SingleWeakRefMaker* m_nextOfTarget = nullptr;
    SingleWeakRefMaker* m_prev = nullptr;
    SingleWeakRefMaker* m_next = nullptr;
};
