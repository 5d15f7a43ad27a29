// ObjectBench: making, feeding, building and reading back one object in a recording scene.
#include "testing/objects/ObjectBench.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/mesh/QuadElem.h"
#include "core/options/Options.h"
#include "core/tools/BTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Takes one object through its life in the bench's scene: made, initialised, put on a node, fed,
// built and read back as plain point and face lists. Make hands its object to Adopt, which fills
// in default tags, while Place is the way in for an object whose tags must survive. SetInt and
// SetDouble find their target through TagAt, and Play goes through the object's tool instead.
// Build moves the focus to its object, and the results of Output mean something only after it.
ObjectBench::ObjectBench(ToolBranch branch) : scene(branch, options.Obj()->snapOptions) {}

ObjectBench::~ObjectBench() = default;

GObj* ObjectBench::Make(unsigned long long key, const char* name, RecWrap* parent)
{
    // A null cell and a cell that is no GObj both end in the branch below. No node owns the cell
    // yet, so it is deleted here; deleting null does nothing.
    Cell* made = Cell::CreateByKey(key);
    GObj* obj = dynamic_cast<GObj*>(made);
    if (!obj) {
        delete made;
        return nullptr;
    }
    return Adopt(obj, name, parent);
}

GObj* ObjectBench::Adopt(GObj* obj, const char* name, RecWrap* parent)
{
    if (!obj) return nullptr;
    // Defaults come before IniObj, and the node last, so the scene receives an object that is
    // already initialised.
    obj->DefaultTags();
    obj->IniObj();
    scene.AddObjNode(name, obj, parent);
    return obj;
}

GObj* ObjectBench::Place(GObj* obj, const char* name, RecWrap* parent)
{
    if (!obj) return nullptr;
    // No DefaultTags here, unlike Adopt: it would put defaults over the tags the object came with.
    obj->IniObj();
    // As a host does for an object read from its document: the object's system from its node's.
    if (RecWrap* node = scene.AddObjNode(name, obj, parent)) obj->SyncPlatfCSys(node->NodeCSys(), 0);
    return obj;
}

Tag* ObjectBench::TagAt(HCell& obj, const std::string& path)
{
    HCell* at = &obj;
    size_t from = 0;
    // For "Wall/Width" the first pass looks up "Wall" and steps into its value with from = 5; the
    // second finds no slash and returns the tag "Width". A middle tag whose value is no HCell
    // makes at null and ends the walk.
    while (at) {
        const size_t slash = path.find('/', from);
        const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        const int i = at->FindTag(name.c_str());
        Tag* t = i >= 0 ? at->TagValueAt(i) : nullptr;
        if (!t || slash == std::string::npos) return t;
        at = dynamic_cast<HCell*>(t->Value());
        from = slash + 1;
    }
    return nullptr;
}

bool ObjectBench::SetInt(HCell& obj, const std::string& path, int v)
{
    Tag* t = TagAt(obj, path);
    int* p = t ? t->IntDirt() : nullptr;
    if (p) *p = v;
    return p != nullptr;
}

bool ObjectBench::SetDouble(HCell& obj, const std::string& path, double v)
{
    Tag* t = TagAt(obj, path);
    DblCell* c = t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
    if (!c) return false;
    // The number is written into the cell itself, so the tag holding it is dirtied separately.
    c->ValueM() = v;
    t->Dirty();
    return true;
}

std::vector<int> ObjectBench::Play(GObj& obj, const EventScript& script)
{
    BTool* tool = dynamic_cast<BTool*>(obj.ToolM());
    if (!tool) {
        ADD_FAILURE() << "the object has no tool to play into";
        return {};
    }
    return PlayScript(scene, *tool, script);
}

bool ObjectBench::Build(GObj& obj)
{
    scene.SetFocus(&obj, nullptr);
    return scene.Build();
}

MeshFaces ObjectBench::Mesh(const GObj& obj) { return FacesOf(obj.m_polys); }

namespace {

// Whether a quad host's written faces wind as the mesh they came from: an outward unit cube
// written into one reads back with a positive volume.
bool QuadOutputKeepsWinding()
{
    // The static local runs the probe on the first call and keeps its answer for the rest of the
    // process.
    static const bool keeps = [] {
        TestQuadElements elem;
        Polys cube(elem);
        // The bits of k are the coordinates: k = 5 gives (1, 0, 1). Face {0, 2, 3, 1} thus lies at
        // z = 0 with its normal along -z, out of the cube.
        for (int k = 0; k < 8; ++k) cube.pnts.AddPoint(Vec3<double>(k & 1, (k >> 1) & 1, k >> 2), 8);
        static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                             {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
        for (const auto& f : kFaces) cube.AddPol(f, 4, 6);
        elem.WritePolys(cube.pols, cube.uvMaps, nullptr);
        MeshFaces m;
        m.points.assign(elem.outPnts.m_array, elem.outPnts.m_array + elem.outPnts.m_count);
        for (int q = 0; q < elem.outQuads.m_count; ++q) {
            const Quad& f = elem.outQuads.m_array[q];
            m.faces.emplace_back(f.pnt, f.pnt + f.Corners());
        }
        const double v = SignedVolume(m);
        // Only the sign may differ between hosts; a size other than 1 means the faces were not
        // written as a whole cube.
        if (std::fabs(std::fabs(v) - 1.0) > 1e-12) ADD_FAILURE() << "the unit cube wrote a volume of " << v;
        return v > 0;
    }();
    return keeps;
}

}  // namespace

MeshFaces ObjectBench::Output(const QuadElem& elem)
{
    const bool keeps = QuadOutputKeepsWinding();
    MeshFaces m;
    m.points.assign(elem.outPnts.m_array, elem.outPnts.m_array + elem.outPnts.m_count);
    for (int q = 0; q < elem.outQuads.m_count; ++q) {
        const Quad& f = elem.outQuads.m_array[q];
        if (f.Corners() == 0) continue;
        m.faces.emplace_back(f.pnt, f.pnt + f.Corners());
        // Where the host flips faces, {0, 1, 2, 3} is turned back to {3, 2, 1, 0}, so volumes keep
        // the sign of the source mesh.
        if (!keeps) std::reverse(m.faces.back().begin(), m.faces.back().end());
    }
    return m;
}

MeshFaces ObjectBench::Output(const GObj& obj)
{
    if (const QuadElem* q = dynamic_cast<const QuadElem*>(&obj.m_elem)) return Output(*q);
    MeshFaces m;
    const Elements& e = obj.m_elem;
    m.points.assign(e.inPnts.m_array, e.inPnts.m_array + e.inPnts.m_count);
    for (int f = 0; f < e.PolCount(); ++f) {
        // Elements that are not faces are left out, so indices in m.faces can differ from element
        // indices; point indices stay the same.
        if (!e.IsFace(f)) continue;
        const int* c = e.elemPnts.Row(f);
        m.faces.emplace_back(c, c + e.elemPnts.Count(f));
    }
    return m;
}
