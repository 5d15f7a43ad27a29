// MaxMaterial: the 3ds Max build's material, a BMaterial with a weak reference to a host material.
// It keeps BMaterial's class keys and stored form (the reference is never stored).
#pragma once

#include "core/curves/BMaterial.h"
#include "standins/max/MaxMtl.h"

#include <string>

class MaxMaterial : public BMaterial {
public:
    // No host material: an empty name and the colour (0, 0, 0).
    MaxMaterial();
    // References mtl and takes its name and its diffuse colour.
    explicit MaxMaterial(Mtl* mtl);
    MaxMaterial(const MaxMaterial& other);
    ~MaxMaterial() override;

    // Name and reference go; the colour stays.
    void Reset() override;
    // The other material's reference, name and colour (name alone of a plain string cell).
    StringCell& operator=(const StringCell& other) override;
    MaxMaterial& operator=(const MaxMaterial& other);
    BMaterial* Clone() const override;
    // The same host material (or none on both) and BMaterial's equality.
    bool IsEqual(const BMaterial& other) const override;
    // The referenced host material's current name; without one the stored name.
    const char* NameP() const override;

    // A new material without host material, owned by the caller.
    static Cell* Create();
    // The build's material factory for the core's lists.
    static BMaterial* Make(const char* name, const Vec3<double>& colour);

    Mtl* GetMtl() const;
    // References mtl (none for null); name and colour stay.
    void SetMtl(Mtl* mtl);
    void SetColor(double r, double g, double b);
    void CopyFrom(const MaxMaterial& other);
    // The host material, found by name in lib (a plain material's name, or a multi-material's
    // sub-material's) or made, then named and coloured; kept from then on.
    Mtl* MtlDefer(MtlBaseLib* lib);

private:
    SingleWeakRefMaker m_ref;
    mutable std::string m_hostName;
};
