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
// mesh must pass the validator, and a shape that read gives a build that answers so. The same
// shape, read from the bytes, is then the library source of a line clone, placed as geometry and
// as instances; the copies must pass the validator.
//
// The clone objects, which the class table does not make, are read when the input names one of
// them: made on the unit cube's elements with a box library, read, streamed back, then built
// (their counts, sizes, radii and angles kept small, so one input stays quick; the surface clone
// over a target holding a NURBS patch) and written; the mesh and the reference batches must be
// valid.
#include "core/cell/fuzz/CellStreamInput.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/AngleTool.h"
#include "core/edit/ArrayTool.h"
#include "core/foundation/BFile.h"
#include "core/library/LibraryClasses.h"
#include "core/library/host/ArrayCloneObj.h"
#include "core/library/host/LibraryHostClasses.h"
#include "core/library/host/LineCloneObj.h"
#include "core/library/host/PointCloneObj.h"
#include "core/library/host/RadialCloneObj.h"
#include "core/library/host/SurfaceCloneObj.h"
#include "core/library/host/tests/WindowOnWall.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polys.h"
#include "core/objects/PipeObjOpt.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsTool.h"
#include "core/tools/NetTool.h"
#include "testing/cells/CellSeeds.h"
#include "testing/library/CloneFixtures.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/WallDraw.h"
#include "testing/scene/TestGObj.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// The reference batches name only their own points, all finite.
void CheckRefs(const Refs& refs)
{
    for (int k = 0; k < refs.m_pnts.m_count; ++k) {
        const Vec3<double>& p = refs.m_pnts.m_array[k];
        FuzzCheck(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    for (int e = 0; e < refs.m_elems.Rows(); ++e)
        for (int i = 0; i < refs.m_elems.Count(e); ++i)
            FuzzCheck(refs.m_elems.Row(e)[i] >= 0 && refs.m_elems.Row(e)[i] < refs.m_pnts.m_count);
}

template <class C>
void Clamp(HCell* h, int position, C lo, C hi)
{
    Tag* t = h ? h->TagValueAt(position) : nullptr;
    if (IntCell* i = t ? dynamic_cast<IntCell*>(t->Value()) : nullptr)
        *i->IntM() = std::clamp(i->Int(), int(lo), int(hi));
    if (DblCell* d = t ? dynamic_cast<DblCell*>(t->Value()) : nullptr)
        d->ValueM() = std::isfinite(d->Value()) ? std::clamp(d->Value(), double(lo), double(hi)) : double(lo);
}

void BuildClone(CloneObj& obj, const GObj* target = nullptr)
{
    HCell* rail = obj.RailP();
    Clamp(rail, CloneRailOpt::kCount, 1, 16);
    Clamp(rail, CloneRailOpt::kGap, 0.25, 4.0);
    Clamp(obj.SrcP(), CloneSrcOpt::kScale, 0.0, 4.0);
    if (RadialCloneObj* radial = dynamic_cast<RadialCloneObj*>(&obj))
        if (AngleTool* tool = radial->ToolP()) {
            Clamp(tool, AngleTool::kRadius, -100.0, 100.0);
            Clamp(tool, AngleTool::kAngle, -20.0, 20.0);
        }
    if (ArrayCloneObj* array = dynamic_cast<ArrayCloneObj*>(&obj)) {
        for (const int c : {ArrayCloneOpt::kCountX, ArrayCloneOpt::kCountY, ArrayCloneOpt::kCountZ})
            Clamp(array->DataP(), c, -2, 6);
        for (const int g : {ArrayCloneOpt::kGapX, ArrayCloneOpt::kGapY, ArrayCloneOpt::kGapZ, ArrayCloneOpt::kDriftX})
            Clamp(array->DataP(), g, -4.0, 4.0);
        if (ArrayTool* tool = array->ToolP())
            for (const int size : {ArrayTool::kSizeX, ArrayTool::kSizeY, ArrayTool::kSizeZ})
                Clamp(tool, size, -20.0, 20.0);
    }
    if (SurfaceCloneObj* surface = dynamic_cast<SurfaceCloneObj*>(&obj))
        Clamp(surface->DataP(), SurfaceCloneOpt::kCount, -2, 64);
    // The host gives a read object's tool its frame back: here the world's.
    if (CsTool* tool = dynamic_cast<CsTool*>(obj.ToolM()))
        if (Ucs* u = tool->WorkUcsM()) {
            u->m_csys = CSys<double>::World();
            u->m_defined = true;
            if (int* phase = tool->TagValueAt(CsTool::kPhase)->IntM()) *phase = 1;
            tool->DirtyRecur();
            tool->Refresh();
        }
    obj.DirtyRecur();
    obj.ResetGeom();
    obj.Refresh();
    obj.AllocClone(target, 1e-9);
    obj.Write();
    CheckMesh(&obj.m_polys);
    CheckRefs(obj.m_refs);
}

// The line or radial clone named by the input's key; false for another key.
bool ReadClone(const std::uint8_t* data, std::size_t size)
{
    if (size < 9) return false;
    unsigned long long key = 0;
    for (int i = 7; i >= 0; --i) key = (key << 8) | data[i];
    const auto make = [key](Elements& e, BShapeLibrary* l) -> CloneObj* {
        if (key == LineCloneObj::kShortKey) return new LineCloneObj(e, l);
        if (key == RadialCloneObj::kShortKey) return new RadialCloneObj(e, l);
        if (key == ArrayCloneObj::kShortKey) return new ArrayCloneObj(e, l);
        if (key == SurfaceCloneObj::kShortKey) return new SurfaceCloneObj(e, l);
        if (key == PointCloneObj::kShortKey) return new PointCloneObj(e, l);
        return nullptr;
    };
    ObjectBench bench;
    CloneElements elems;
    elems.SetBoxInput();
    BoxShapeLibrary* lib = new BoxShapeLibrary(3, Vec3<double>(1, 2, 1));
    std::unique_ptr<CloneObj> obj(make(elems, lib));
    if (!obj) {
        delete lib;
        return false;
    }
    MemBlock block;
    FillFuzzBlock(block, data + 9, size - 9);
    MemBlockReader reader(block);
    CellLinkList links;
    const bool read = obj->Import(reader, kFuzzCellVersions[data[8] % 4], &links);
    FuzzCheck(reader.Position() <= block.ContentSize());
    if (!read) return true;
    // Streamed back through a new object of the class on the same elements.
    std::vector<unsigned char> first, second;
    if (FuzzExport(*obj, first)) {
        std::unique_ptr<CloneObj> again(make(elems, nullptr));
        MemBlock back;
        FillFuzzBlock(back, first.data(), first.size());
        MemBlockReader r(back);
        CellLinkList l;
        FuzzCheck(again->Import(r, kCellProductVersion, &l));
        FuzzCheck(r.RemainingBytes() == 0);
        FuzzCheck(FuzzExport(*again, second) && second == first);
    }
    TestGObj target;
    AddClonePatch(target.m_polys, Vec3<double>(3.5, 3, 0));
    BuildClone(*obj, &target);
    return true;
}

// The shape read from the bytes as a line clone's library source, placed as geometry and as
// instances.
void BuildCloneOfShape(const std::uint8_t* data, std::size_t size)
{
    ObjectBench bench;
    CloneElements elems;
    BoxShapeLibrary* lib = new BoxShapeLibrary(1, Vec3<double>(1, 1, 1));
    lib->m_shape->Reset();
    BFile file;
    if (!file.SetBytes(reinterpret_cast<const char*>(data), size) || !lib->m_shape->ReadFile(file)) {
        delete lib;
        return;
    }
    const Vec3<double>& s = lib->m_shape->m_size;
    if (!(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z))) {
        delete lib;
        return;
    }
    lib->m_shape->m_loaded = true;
    LineCloneObj obj(elems, lib);
    obj.DefaultTags();
    if (NetTool* tool = obj.ToolP()) DrawChain(*tool, {Vec3<double>(0, 0, 0), Vec3<double>(5, 0, 0)}, false);
    *obj.SrcP()->TagValueAt(CloneSrcOpt::kType)->IntM() = 1;
    for (const int instance : {0, 1}) {
        *obj.SrcP()->TagValueAt(CloneSrcOpt::kInstance)->IntM() = instance;
        BuildClone(obj);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= sizeof kShapeHeader - 1 && std::memcmp(data, kShapeHeader, sizeof kShapeHeader - 1) == 0) {
        if (size <= (1 << 20)) {
            BuildWindow(data, size);
            BuildCloneOfShape(data, size);
        }
        return 0;
    }
    FuzzResetGateTable();
    if (ReadClone(data, size)) {
        FuzzResetGateTable();
        return 0;
    }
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
