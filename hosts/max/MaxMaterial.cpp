// MaxMaterial: the host reference, equality, the host name and the material found or made by name.
#include "hosts/max/MaxMaterial.h"

#include "hosts/max/MaxText.h"

#include <cwchar>
#include <new>

// Both other constructors delegate here, so the reference's drop-on-shutdown setting is made in
// one place.
MaxMaterial::MaxMaterial() : BMaterial("", Vec3<double>(0, 0, 0)) { m_ref.SetAutoDropRefOnShutdown(true); }

MaxMaterial::MaxMaterial(Mtl* mtl) : MaxMaterial()
{
    // Null leaves the default state: no reference, an empty name and black.
    if (!mtl) return;
    m_ref.SetRef(mtl);
    // Name and colour are copies taken now, the colour at time 0. A later rename in the host shows
    // through NameP; a later colour change does not reach colour.
    m_value = Utf8OfWide(mtl->GetName().data());
    const Color c = mtl->GetDiffuse(0, FALSE);
    colour = Vec3<double>(c.r, c.g, c.b);
}

MaxMaterial::MaxMaterial(const MaxMaterial& other) : MaxMaterial() { CopyFrom(other); }

MaxMaterial::~MaxMaterial() = default;

void MaxMaterial::Reset()
{
    StringCell::Reset();
    m_ref.DeleteAllRefs();
}

StringCell& MaxMaterial::operator=(const StringCell& other)
{
    // Assigned through a base reference, a MaxMaterial still hands over its host reference, not
    // just the name.
    if (const MaxMaterial* m = dynamic_cast<const MaxMaterial*>(&other)) {
        CopyFrom(*m);
        return *this;
    }
    return BMaterial::operator=(other);
}

MaxMaterial& MaxMaterial::operator=(const MaxMaterial& other)
{
    CopyFrom(other);
    return *this;
}

void MaxMaterial::CopyFrom(const MaxMaterial& other)
{
    if (&other == this) return;
    // m_hostName is left out on purpose: NameP fills it afresh whenever there is a host material.
    m_ref.SetRef(other.GetMtl());
    m_value = other.m_value;
    colour = other.colour;
}

BMaterial* MaxMaterial::Clone() const
{
    MaxMaterial* m = new (std::nothrow) MaxMaterial();
    if (m) m->CopyFrom(*this);
    return m;
}

bool MaxMaterial::IsEqual(const BMaterial& other) const
{
    // Another kind of BMaterial counts as having no host material, so it can equal this one only
    // while GetMtl() is null here.
    const MaxMaterial* m = dynamic_cast<const MaxMaterial*>(&other);
    Mtl* theirs = m ? m->GetMtl() : nullptr;
    return GetMtl() == theirs && BMaterial::IsEqual(other);
}

const char* MaxMaterial::NameP() const
{
    Mtl* mtl = GetMtl();
    if (!mtl) return BMaterial::NameP();
    // The returned pointer looks into m_hostName, so the next NameP call on this material can
    // invalidate it. Copy the text to keep it.
    m_hostName = Utf8OfWide(mtl->GetName().data()).Text();
    return m_hostName.c_str();
}

Cell* MaxMaterial::Create() { return new (std::nothrow) MaxMaterial(); }

BMaterial* MaxMaterial::Make(const char* name, const Vec3<double>& rgb)
{
    MaxMaterial* m = new (std::nothrow) MaxMaterial();
    if (!m) return nullptr;
    m->m_value = DynamicString<char>(name ? name : "");
    m->colour = rgb;
    return m;
}

Mtl* MaxMaterial::GetMtl() const { return static_cast<Mtl*>(m_ref.GetRef()); }

void MaxMaterial::SetColor(double r, double g, double b) { colour = Vec3<double>(r, g, b); }

namespace {

bool NamedAs(MtlBase* m, const wchar_t* name) { return m && std::wcscmp(m->GetName().data(), name) == 0; }

// The first plain material of that name, or the first sub-material of that name of a
// multi-material, in the library's order.
Mtl* FindByName(MtlBaseLib* lib, const wchar_t* name)
{
    if (!lib) return nullptr;
    for (int i = 0; i < lib->Count(); ++i) {
        Mtl* m = dynamic_cast<Mtl*>((*lib)[i]);
        if (!m) continue;
        // A multi-material's own name is not compared, and its sub-materials are searched one
        // level deep.
        if (m->IsMultiMtl()) {
            for (int s = 0; s < m->NumSubMtls(); ++s)
                if (Mtl* sub = m->GetSubMtl(s); NamedAs(sub, name)) return sub;
        } else if (NamedAs(m, name)) {
            return m;
        }
    }
    return nullptr;
}

}  // namespace

Mtl* MaxMaterial::MtlDefer(MtlBaseLib* lib)
{
    // A material already referenced comes back untouched; SetColor after that no longer reaches
    // the host.
    if (Mtl* mtl = GetMtl()) return mtl;
    const DynamicString<wchar_t> name = WideOfUtf8(NameP());
    Mtl* mtl = FindByName(lib, name.Text());
    if (!mtl) mtl = NewDefaultStdMat();
    if (!mtl) return nullptr;
    // A material found in lib is renamed and recoloured just like a new one.
    mtl->SetName(name.Text());
    const Color c(float(colour.x), float(colour.y), float(colour.z));
    mtl->SetAmbient(c, 0);
    mtl->SetDiffuse(c, 0);
    m_ref.SetRef(mtl);
    return mtl;
}

void MaxMaterial::SetMtl(Mtl* mtl) { m_ref.SetRef(mtl); }
