// TestMaterial and TestMaterialHost: the test host's material and its factory guard.
#include "testing/options/TestMaterial.h"

void TestMaterial::Copy(const Cell& source)
{
    StringCell::Copy(source);
    if (const TestMaterial* m = dynamic_cast<const TestMaterial*>(&source))
        for (int i = 0; i < 3; ++i) m_colour[i] = m->m_colour[i];
}

TestMaterialHost::TestMaterialHost() : m_previous(UVUtilOpt::SetMaterialFactory(&TestMaterial::Create)) {}

TestMaterialHost::~TestMaterialHost() { UVUtilOpt::SetMaterialFactory(m_previous); }
