// Box shapes for the library's fixtures.
#include "testing/library/shapes/BoxShapes.h"

#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/objects/LibOpt.h"

// Fills a Shape3D with a box mesh and the fields that tell windows, shingles and connectors apart.
// The makers build on one another: a connector is a shingle with pivots, and a shingle is a unit
// box with a subtype. The mesh keeps unit dimensions and the real size goes into m_size. Geometry
// is appended, so the makers expect a fresh shape.
void AddShapeBox(Shape3D& s, const Vec3<double>& lo, const Vec3<double>& hi)
{
    const Vec3<double> c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                               {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    int at[8];
    // The mesh may already hold points, so the faces go through the returned indices rather than 0
    // to 7.
    for (int k = 0; k < 8; ++k) at[k] = s.m_mesh.pnts.AddPoint(c[k], 8);
    // Each face winds outward as long as lo is below hi: 0, 3, 2, 1 runs clockwise seen from
    // above, so the bottom faces down.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (const auto& f : faces) {
        DynamicArray<int> chain;
        for (int k : f) chain.Add(at[k], 4);
        s.m_mesh.AddPol(chain, 4);
    }
}

void MakeBoxShape(Shape3D& s, const Vec3<double>& size, double patternStart, double patternEnd)
{
    AddShapeBox(s, Vec3<double>(0, 0, 0), Vec3<double>(1, 1, 1));
    s.m_size = size;
    s.m_patternStart = patternStart;
    s.m_patternEnd = patternEnd;
    // The box is measured from the mesh, so this has to follow AddShapeBox.
    s.m_mesh.CalcBoxPrecise(s.m_box);
    s.m_loaded = true;
}

void MakeWindowShape(Shape3D& s, int variant, const Vec3<double>& size)
{
    AddShapeBox(s, Vec3<double>(0, 0, -1), Vec3<double>(1, 1, 0));
    s.m_size = size;
    s.m_variant = variant;
    // The first corner is repeated as the fifth point to close the outline, which lies in the
    // box's front plane z = 0.
    for (const Vec3<double>& p : {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0),
                                  Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 0)})
        s.m_outline.Add(p, 5);
    s.m_mesh.CalcBoxPrecise(s.m_box);
    s.m_loaded = true;
}

void MakeShingleShape(Shape3D& s, int subtype, const Vec3<double>& size)
{
    MakeBoxShape(s, size);
    s.m_variant = subtype;
}

void MakeConnectorShape(Shape3D& s, int pivots, const Vec3<double>& size)
{
    MakeShingleShape(s, 10, size);
    s.m_pivots.Add(Vec3<double>(0.5, 0.5, 0), 4);
    // Three pivots are the centre and the middles of both x ends. Any other count gives four: the
    // centre, the middle of the x = 1 end and the two corners at x = 0.
    if (pivots == 3) {
        s.m_pivots.Add(Vec3<double>(0, 0.5, 0), 4);
        s.m_pivots.Add(Vec3<double>(1, 0.5, 0), 4);
    } else {
        s.m_pivots.Add(Vec3<double>(1, 0.5, 0), 4);
        s.m_pivots.Add(Vec3<double>(0, 0, 0), 4);
        s.m_pivots.Add(Vec3<double>(0, 1, 0), 4);
    }
}

void ChooseLibFile(LibView& view, const std::string& folder, const std::string& name)
{
    LibOpt* opt = view.OptP();
    if (!opt) return;
    // Both texts are set before the refresh is requested; without an installed library the option
    // still changes but no refresh follows.
    SetLibOptText(*opt, LibOpt::kDir, folder.c_str());
    SetLibOptText(*opt, LibOpt::kFile, name.c_str());
    if (Lib* lib = g_lib.Obj()) lib->RefreshLibView(view, true, true);
}
