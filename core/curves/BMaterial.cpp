// BMaterial: the host material's copy, clone, equality (name and colour) and stored form.
#include "core/curves/BMaterial.h"

#include <new>

void BMaterial::Copy(const Cell& source)
{
    StringCell::Copy(source);
    // A string cell of another class makes the cast null, so the colour stays as it was.
    if (const BMaterial* m = dynamic_cast<const BMaterial*>(&source)) colour = m->colour;
}

StringCell& BMaterial::operator=(const StringCell& other)
{
    StringCell::operator=(other);
    if (const BMaterial* m = dynamic_cast<const BMaterial*>(&other)) colour = m->colour;
    return *this;
}

bool BMaterial::operator==(const StringCell& other) const
{
    const BMaterial* m = dynamic_cast<const BMaterial*>(&other);
    return m && IsEqual(*m);
}

bool BMaterial::Import(MemBlockReader& reader, double, CellLinkList*)
{
    // Both parts are read into locals and assigned only once both succeed; reading straight into
    // the members could leave a new name beside the old colour.
    DynamicString<char> name;
    Vec3<double> rgb;
    if (!name.Import(reader) || !rgb.Import(reader)) return false;
    m_value = name;
    colour = rgb;
    return true;
}

bool BMaterial::Export(MemBlockWriter& writer, bool) const { return m_value.Export(writer) && colour.Export(writer); }

// Builds a plain BMaterial, so a derived class must override this or its copies lose their own
// class and fields.
BMaterial* BMaterial::Clone() const { return new (std::nothrow) BMaterial(*this); }

bool BMaterial::IsEqual(const BMaterial& other) const
{
    return m_value.Cmp(other.m_value) == 0 && colour == other.colour;
}
