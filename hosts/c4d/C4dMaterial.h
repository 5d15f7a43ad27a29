// C4dMaterial: the Cinema 4D build's material, a named colour that keeps a link to the host
// material it was read from or last written to. Names cross as UTF-8 both ways.
#pragma once

#include "core/curves/BMaterial.h"

class BaseDocument;
class BaseLink;
class BaseMaterial;

class C4dMaterial : public BMaterial {
public:
    C4dMaterial();
    C4dMaterial(const char* name, const Vec3<double>& colour);
    // The material's name and colour (2100 of its colour channel; white without one).
    explicit C4dMaterial(BaseMaterial* material);
    C4dMaterial(const C4dMaterial&) = delete;
    C4dMaterial& operator=(const C4dMaterial&) = delete;
    ~C4dMaterial() override;

    // The host material of doc for it: by link, else by name, else a new one with its colour after
    // the last; the link then points to it. Null without a document or when no material can be made.
    BaseMaterial* WriteMtl(BaseDocument* doc);
    // The name empties and the link points nowhere; the colour stays.
    void Reset() override;
    // Name and colour, and the link of another C4dMaterial.
    void Copy(const Cell& source) override;
    StringCell& operator=(const StringCell& other) override;
    BMaterial* Clone() const override;
    // Same linked material (or both none; a plain material links none), same name, same colour.
    bool IsEqual(const BMaterial& other) const override;
    // The linked material, wherever it lives (null when none or freed).
    BaseMaterial* Linked() const;

    // The factories MaterialsCell and UVUtilOpt make materials with in this build.
    static void InstallFactories();

private:
    BaseLink* m_link = nullptr;
};
