// BMaterial: the host material's copy, clone and equality (name and colour).
#include "core/curves/BMaterial.h"

#include <new>

void BMaterial::Copy(const Cell& source)
{
    StringCell::Copy(source);
    if (const BMaterial* m = dynamic_cast<const BMaterial*>(&source)) colour = m->colour;
}

BMaterial* BMaterial::Clone() const { return new (std::nothrow) BMaterial(*this); }

bool BMaterial::IsEqual(const BMaterial& other) const
{
    return m_value.Cmp(other.m_value) == 0 && colour == other.colour;
}
