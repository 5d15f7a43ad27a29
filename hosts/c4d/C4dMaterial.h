// C4dMaterial: the Cinema 4D build's material, a named colour that keeps a link to the host
// material it was read from or last written to. Names cross as UTF-8 both ways. Header-only: the
// elements of the host object layer, in modules below the adapter, make them.
#pragma once

#include <cstring>
#include <new>
#include <string>

#include "core/curves/BMaterial.h"
#include "core/curves/MaterialsCell.h"
#include "core/foundation/TextEncoding.h"
#include "core/options/OptionCells.h"
#include "standins/c4d/C4dDocument.h"

// A host text as UTF-8; bytes that start no valid sequence become '?'.
inline DynamicString<char> C4dHostUtf8(const String& text)
{
    const Int32 len = text.GetCStringLen(STRINGENCODING_UTF8);
    if (len <= 0) return DynamicString<char>();
    std::string raw(std::size_t(len) + 1, '\0');
    text.GetCString(raw.data(), len + 1, STRINGENCODING_UTF8);
    raw.resize(std::strlen(raw.c_str()));
    const unsigned char* s = reinterpret_cast<const unsigned char*>(raw.data());
    for (std::size_t i = 0; i < raw.size();) {
        std::uint32_t value = 0;
        const std::size_t step = Utf8DecodeOne(s, raw.size(), i, value);
        if (step == 0) raw[i++] = '?';
        else i += step;
    }
    return DynamicString<char>(raw.c_str());
}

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

inline C4dMaterial::C4dMaterial() : m_link(BaseLink::Alloc()) {}

inline C4dMaterial::C4dMaterial(const char* name, const Vec3<double>& colour)
    : BMaterial(name ? name : "", colour), m_link(BaseLink::Alloc())
{
}

inline C4dMaterial::C4dMaterial(BaseMaterial* material) : m_link(BaseLink::Alloc())
{
    colour = Vec3<double>(1, 1, 1);
    if (!material) return;
    if (m_link) m_link->SetLink(material);
    m_value = C4dHostUtf8(material->GetName());
    Vector c;
    if (material->GetChannel(CHANNEL_COLOR) && material->GetParameter(MATERIAL_COLOR_COLOR, c))
        colour = Vec3<double>(c.x, c.y, c.z);
}

inline C4dMaterial::~C4dMaterial() { BaseLink::Free(m_link); }

inline BaseMaterial* C4dMaterial::Linked() const
{
    return m_link ? static_cast<BaseMaterial*>(m_link->GetLink(nullptr, Mbase)) : nullptr;
}

inline BaseMaterial* C4dMaterial::WriteMtl(BaseDocument* doc)
{
    if (!doc) return nullptr;
    BaseMaterial* mat = m_link ? static_cast<BaseMaterial*>(m_link->GetLink(doc, Mbase)) : nullptr;
    const String name(Text());
    if (!mat) mat = doc->SearchMaterial(name);
    if (!mat) {
        mat = Material::Alloc();
        if (!mat) return nullptr;
        mat->SetName(name);
        if (mat->GetChannel(CHANNEL_COLOR))
            mat->SetParameter(MATERIAL_COLOR_COLOR, Vector{colour.x, colour.y, colour.z},
                              DESCFLAGS_SET_DONTCHECKMINMAX);
        BaseMaterial* last = doc->GetFirstMaterial();
        while (last && last->GetNext()) last = last->GetNext();
        doc->InsertMaterial(mat, last);
    }
    if (m_link) m_link->SetLink(mat);
    return mat;
}

inline void C4dMaterial::Reset()
{
    StringCell::Reset();
    if (m_link) m_link->SetLink(nullptr);
}

inline void C4dMaterial::Copy(const Cell& source)
{
    BMaterial::Copy(source);
    if (const auto* m = dynamic_cast<const C4dMaterial*>(&source); m && m != this && m_link)
        m_link->SetLink(m->Linked());
}

inline StringCell& C4dMaterial::operator=(const StringCell& other)
{
    Copy(other);
    return *this;
}

inline BMaterial* C4dMaterial::Clone() const
{
    C4dMaterial* m = new (std::nothrow) C4dMaterial();
    if (m) m->Copy(*this);
    return m;
}

inline bool C4dMaterial::IsEqual(const BMaterial& other) const
{
    const auto* m = dynamic_cast<const C4dMaterial*>(&other);
    if (Linked() != (m ? m->Linked() : nullptr)) return false;
    const DynamicString<char>& a = Value();
    const DynamicString<char>& b = other.Value();
    if (std::strcmp(a.Text(), b.Text()) != 0) return false;
    return colour.x == other.colour.x && colour.y == other.colour.y && colour.z == other.colour.z;
}

namespace c4d_material_detail {
inline BMaterial* MakeMaterial(const char* name, const Vec3<double>& colour)
{
    return new (std::nothrow) C4dMaterial(name, colour);
}
inline Cell* MakeEmptyMaterial() { return new (std::nothrow) C4dMaterial(); }
}  // namespace c4d_material_detail

inline void C4dMaterial::InstallFactories()
{
    MaterialsCell::SetMaterialFactory(&c4d_material_detail::MakeMaterial);
    UVUtilOpt::SetMaterialFactory(&c4d_material_detail::MakeEmptyMaterial);
}
