// ShingleLibrary: box shingles and presets saved into a temporary library.
#include "testing/library/ShingleLibrary.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/cell/values/ValueCells.h"
#include "core/library/ParamPreset.h"
#include "testing/library/ShingleFixtures.h"

namespace {

// Swaps a temporary library in for the global one and saves shingles and presets into it. The
// constructor replaces both the library cell and the element factory, and the destructor puts back
// what it found, so nested instances must end in reverse order.
Elements* MakeElements() { return new (std::nothrow) TestLibElements(); }

// An existing folder counts as success, which lets several files share one; errno is read only
// after mkdir has failed.
bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

}  // namespace

ShingleLibrary::ShingleLibrary() : m_settings(new HCell())
{
    StringCell* text = new StringCell();
    text->ValueM().SetString(root.Root().c_str());
    Tag* presetPath = m_settings->AddValueTag("PresetPath", text);
    m_previous = g_lib.ExcludeObj();
    g_lib.SetObj(new Lib(*presetPath));
    m_previousFactory = SetLibElementsFactory(&MakeElements);
}

ShingleLibrary::~ShingleLibrary()
{
    // The settings are deleted last because the installed Lib was constructed on a tag inside
    // them.
    g_lib.SetObj(m_previous);
    SetLibElementsFactory(m_previousFactory);
    delete m_settings;
}

bool ShingleLibrary::AddShingle(const std::string& folder, const std::string& name, int kind, const Vec3<double>& size)
{
    if (!MakeFolder(root.Root() + libDesc[LIB_SHINGLE].folder + "/" + folder)) return false;
    // Declared before the shape that refers to it, so it is destroyed after it.
    TestLibElements elements;
    Shape3D s(elements, LIB_SHINGLE);
    if (kind == 10) MakeConnectorShape(s, 3, size);
    else MakeShingleShape(s, kind, size);
    return s.SaveFile(root.PathOf(LIB_SHINGLE, folder, name).c_str());
}

bool ShingleLibrary::AddPreset(const std::string& folder, const std::string& name, ShinglesPreset& preset)
{
    if (!MakeFolder(root.Root() + libDesc[LIB_PRESET].folder + "/" + folder)) return false;
    return preset.SaveFile(root.PathOf(LIB_PRESET, folder, name).c_str());
}
