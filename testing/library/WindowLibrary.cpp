// WindowLibrary: window shapes saved into a temporary library that the views browse.
#include "testing/library/WindowLibrary.h"

#include "testing/library/WallOpening.h"

#include "core/cell/values/ValueCells.h"
#include "core/library/LibView.h"

#include <sys/stat.h>

namespace {

// Installs a temporary library for the lifetime of a WindowLibrary and saves box windows and doors
// into its one fixed folder. The global library cell and element factory are taken over in the
// constructor and handed back in the destructor, before the settings that the Lib was built on are
// deleted.
Elements* MakeElements() { return new (std::nothrow) TestLibElements(); }

}  // namespace

WindowLibrary::WindowLibrary() : m_settings(new HCell())
{
    StringCell* text = new StringCell();
    text->ValueM().SetString(root.Root().c_str());
    Tag* presetPath = m_settings->AddValueTag("PresetPath", text);
    m_previous = g_lib.ExcludeObj();
    g_lib.SetObj(new Lib(*presetPath));
    m_previousFactory = SetLibElementsFactory(&MakeElements);
    // AddWindow creates no folder itself, so the two types it is meant for get theirs here.
    for (int type : {LIB_WINDOW, LIB_DOOR}) ::mkdir((root.Root() + libDesc[type].folder + "/" + kFolder).c_str(), 0700);
}

WindowLibrary::~WindowLibrary()
{
    g_lib.SetObj(m_previous);
    SetLibElementsFactory(m_previousFactory);
    delete m_settings;
}

// The leading :: in the body selects the free function; without it this method would call itself
// forever.
void WindowLibrary::MakeWindowShape(Shape3D& s, int variant, const Vec3<double>& size)
{
    ::MakeWindowShape(s, variant, size);
}

bool WindowLibrary::AddWindow(const std::string& name, int variant, const Vec3<double>& size, e_LibType type)
{
    TestLibElements elements;
    Shape3D s(elements, type);
    MakeWindowShape(s, variant, size);
    return s.SaveFile(root.PathOf(type, kFolder, name).c_str());
}

void WindowLibrary::Choose(LibView& view, const std::string& name) { ChooseLibFile(view, kFolder, name); }
