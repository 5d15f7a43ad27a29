// The library layer's stored cells from outside bytes, read and then built: a tree imported into a
// cell of one of the library's classes or of its objects' (with everything below it), at the
// current or an older data version (input layout: core/cell/fuzz/CellStreamInput.h, the class
// picked among the modules'). What was read must export, import again and export to the same
// bytes. A geometry object (the fence, the window) is then placed on a node of a test scene as read
// and built; the built mesh must pass its validator.
//
// Input that starts with the ".s3d" header is a window shape instead: saved into a scratch window
// library, read from there by the library's reader when a window made under a 4 m wall loads it,
// the window built and the wall built with its drill; the window's mesh, its drill and the wall's
// mesh must pass the validator, and a shape that read gives a build that answers so.
#include "core/cell/fuzz/CellStreamInput.h"
#include "core/library/LibraryClasses.h"
#include "core/library/host/LibraryHostClasses.h"
#include "core/library/host/tests/WindowOnWall.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polys.h"
#include "testing/cells/CellSeeds.h"
#include "testing/objects/ObjectBench.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

const std::vector<unsigned long long>& ModuleKeys()
{
    static const std::vector<unsigned long long> keys = [] {
        std::vector<unsigned long long> k;
        for (auto add : {&AddLibraryModuleClasses, &AddLibraryHostClasses})
            for (const auto& c : CreatableClasses(add)) k.push_back(c.first);
        std::sort(k.begin(), k.end());
        return k;
    }();
    return keys;
}

constexpr char kShapeHeader[] = "shape library 3D version";

void CheckMesh(const Polys* mesh)
{
    const char* why = "";
    if (mesh) FuzzCheck(CheckPolys(*mesh, &why));
}

// The window half: the bytes as a window shape on the fixture wall.
void BuildWindow(const std::uint8_t* data, std::size_t size)
{
    WindowOnWall scene;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    FuzzCheck(scene.library.root.Put(LIB_WINDOW, WindowLibrary::kFolder, "fuzz.s3d", bytes));
    FuzzCheck(scene.MakeWall());
    WinDoorObj* w = scene.MakeWindow("fuzz.s3d", 1.0, 1.2);
    FuzzCheck(w != nullptr);
    w->Refresh();
    const Shape3D* shape = w->LayerShape(0);
    CheckMesh(&w->m_polys);
    CheckMesh(w->m_drill.Obj());
    FuzzCheck(!shape || w->AllocWindoor(*w->m_wrap.Obj()));
    scene.BuildWall();
    CheckMesh(&scene.wall->m_polys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= sizeof kShapeHeader - 1 && std::memcmp(data, kShapeHeader, sizeof kShapeHeader - 1) == 0) {
        if (size <= (1 << 20)) BuildWindow(data, size);
        return 0;
    }
    FuzzResetGateTable();
    std::unique_ptr<Cell> cell = FuzzReadCellStream(data, size, ModuleKeys());
    if (GObj* obj = dynamic_cast<GObj*>(cell.get())) {
        cell.release();
        ObjectBench bench;
        bench.Place(obj);
        bench.Build(*obj);
        const char* why = "";
        FuzzCheck(CheckPolys(obj->m_polys, &why));
    }
    FuzzResetGateTable();
    return 0;
}
