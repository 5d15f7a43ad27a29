// The Cinema 4D build's material: reading, writing and comparing host materials.
#include "hosts/c4d/C4dMaterial.h"

#include <cstring>
#include <new>

#include "core/curves/MaterialsCell.h"
#include "core/options/OptionCells.h"
#include "hosts/c4d/C4dLanguage.h"
#include "standins/c4d/C4dDocument.h"

// Ties a named colour to a host material through a link that may be empty. WriteMtl finds or makes
// the material in a document and points the link at it; Copy, Clone and IsEqual work on name,
// colour and link together. The link object can be missing, so it is tested before each SetLink
// and GetLink. InstallFactories makes the core create its materials as this type.
C4dMaterial::C4dMaterial() : m_link(BaseLink::Alloc()) {}

C4dMaterial::C4dMaterial(const char* name, const Vec3<double>& colour)
    : BMaterial(name ? name : "", colour), m_link(BaseLink::Alloc())
{
}

C4dMaterial::C4dMaterial(BaseMaterial* material) : m_link(BaseLink::Alloc())
{
    // White is set before the early return, so it also holds for a null material and for one
    // without a readable colour.
    colour = Vec3<double>(1, 1, 1);
    if (!material) return;
    if (m_link) m_link->SetLink(material);
    m_value = C4dToUtf8(material->GetName());
    Vector c;
    if (material->GetChannel(CHANNEL_COLOR) && material->GetParameter(MATERIAL_COLOR_COLOR, c))
        colour = Vec3<double>(c.x, c.y, c.z);
}

C4dMaterial::~C4dMaterial() { BaseLink::Free(m_link); }

BaseMaterial* C4dMaterial::Linked() const
{
    return m_link ? static_cast<BaseMaterial*>(m_link->GetLink(nullptr, Mbase)) : nullptr;
}

BaseMaterial* C4dMaterial::WriteMtl(BaseDocument* doc)
{
    if (!doc) return nullptr;
    BaseMaterial* mat = m_link ? static_cast<BaseMaterial*>(m_link->GetLink(doc, Mbase)) : nullptr;
    const String name(Text());
    if (!mat) mat = doc->SearchMaterial(name);
    if (!mat) {
        mat = Material::Alloc();
        if (!mat) return nullptr;
        mat->SetName(name);
        // Only a new material receives the colour; one found by link or by name keeps its own.
        if (mat->GetChannel(CHANNEL_COLOR))
            mat->SetParameter(MATERIAL_COLOR_COLOR, Vector{colour.x, colour.y, colour.z},
                              DESCFLAGS_SET_DONTCHECKMINMAX);
        // In a document without materials last stays null, and the new one is inserted with no
        // predecessor.
        BaseMaterial* last = doc->GetFirstMaterial();
        while (last && last->GetNext()) last = last->GetNext();
        doc->InsertMaterial(mat, last);
    }
    // A match by name is linked too, so the next write finds it even after a rename.
    if (m_link) m_link->SetLink(mat);
    return mat;
}

void C4dMaterial::Reset()
{
    StringCell::Reset();
    if (m_link) m_link->SetLink(nullptr);
}

void C4dMaterial::Copy(const Cell& source)
{
    BMaterial::Copy(source);
    // A source that is a plain BMaterial leaves the present link as it is.
    if (const auto* m = dynamic_cast<const C4dMaterial*>(&source); m && m != this && m_link)
        m_link->SetLink(m->Linked());
}

StringCell& C4dMaterial::operator=(const StringCell& other)
{
    Copy(other);
    return *this;
}

BMaterial* C4dMaterial::Clone() const
{
    C4dMaterial* m = new (std::nothrow) C4dMaterial();
    if (m) m->Copy(*this);
    return m;
}

bool C4dMaterial::IsEqual(const BMaterial& other) const
{
    const auto* m = dynamic_cast<const C4dMaterial*>(&other);
    if (Linked() != (m ? m->Linked() : nullptr)) return false;
    const DynamicString<char>& a = Value();
    const DynamicString<char>& b = other.Value();
    if (std::strcmp(a.Text(), b.Text()) != 0) return false;
    // The comparison is exact, so 0.1 + 0.2 and 0.3 count as different colours.
    return colour.x == other.colour.x && colour.y == other.colour.y && colour.z == other.colour.z;
}

namespace {
BMaterial* MakeMaterial(const char* name, const Vec3<double>& colour)
{
    return new (std::nothrow) C4dMaterial(name, colour);
}
Cell* MakeEmptyMaterial() { return new (std::nothrow) C4dMaterial(); }
}  // namespace

void C4dMaterial::InstallFactories()
{
    MaterialsCell::SetMaterialFactory(&MakeMaterial);
    UVUtilOpt::SetMaterialFactory(&MakeEmptyMaterial);
}
