// The shingle tests' fixtures: shingle and connector shapes, closed gable, hip and valley roofs, and
// the shingle roof bench.
#include "testing/library/ShingleFixtures.h"

#include <map>
#include <tuple>

#include "core/foundation/SysIO.h"
#include "core/mesh/CVolumes.h"
#include "testing/scene/MeshChecks.h"

// Builds roof meshes and shingle shapes in memory and runs the shingle roof over them. The roof
// makers pass corner lists to AddFaces, which turns them into indexed polygons. ShingleShapes owns
// its shapes while its set holds plain pointers to them, so the set must not be used after its
// owner is gone. On a ShingleRoofBench, the roof mesh, the preset and the shapes are filled in
// before Build, which hands them to BuildShingles together.
Shape3D* ShingleShapes::Add(int subtype, const Vec3<double>& size)
{
    m_shapes.push_back(std::make_unique<Shape3D>(elements, LIB_NONE));
    Shape3D* s = m_shapes.back().get();
    MakeShingleShape(*s, subtype, size);
    // The position in this table is the subtype number, so subtype 3 goes to set.top and 6 to
    // set.slope; reordering it would misplace shapes. Adding a subtype twice redirects the field
    // to the newer shape, while the older one stays owned by m_shapes.
    Shape3D** fields[10] = {&set.regular, &set.left,  &set.right,    &set.top,       &set.topStart,
                            &set.topEnd,  &set.slope, &set.slopeEnd, &set.bargeLeft, &set.bargeRight};
    if (subtype >= 0 && subtype < 10) *fields[subtype] = s;
    else set.connectors.Add(s, 4);
    return s;
}

Shape3D* ShingleShapes::AddConnector(int pivots, const Vec3<double>& size)
{
    m_shapes.push_back(std::make_unique<Shape3D>(elements, LIB_NONE));
    Shape3D* s = m_shapes.back().get();
    MakeConnectorShape(*s, pivots, size);
    set.connectors.Add(s, 4);
    return s;
}

void AddFaces(Polys& mesh, const std::vector<std::vector<Vec3<double>>>& faces)
{
    // Seeding the map with the mesh's present points lets new faces join on to earlier ones. Keys
    // compare exactly, so corners that differ by a rounding error become separate points.
    std::map<std::tuple<double, double, double>, int> known;
    for (int i = 0; i < mesh.pnts.Count(); ++i) {
        const Vec3<double>& p = mesh.pnts.pos[i];
        known[{p.x, p.y, p.z}] = i;
    }
    for (const std::vector<Vec3<double>>& f : faces) {
        std::vector<int> chain;
        for (const Vec3<double>& p : f) {
            auto it = known.find({p.x, p.y, p.z});
            if (it == known.end()) {
                mesh.pnts.AddPoint(p, -1, 64);
                it = known.emplace(std::make_tuple(p.x, p.y, p.z), mesh.pnts.Count() - 1).first;
            }
            chain.push_back(it->second);
        }
        mesh.AddPol(chain.data(), int(chain.size()), 16);
    }
    // The flip takes in the whole mesh, including polygons from before this call, so how faces
    // wind relative to each other stays as given.
    if (SignedVolume(FacesOf(mesh)) < 0) mesh.FlipPolysUV();
}

namespace {

using V = Vec3<double>;

// The prism of a closed (y, z) profile along x from 0 to L.
void Prism(Polys& mesh, const std::vector<Vec2<double>>& profile, double L)
{
    std::vector<std::vector<V>> faces;
    std::vector<V> a, b;
    const size_t n = profile.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2<double>& p = profile[i];
        // The modulo closes the profile: for the gable's three points, i = 2 pairs (W, 0) with (0,
        // 0), which gives the floor.
        const Vec2<double>& q = profile[(i + 1) % n];
        faces.push_back({V(0, p.x, p.y), V(0, q.x, q.y), V(L, q.x, q.y), V(L, p.x, p.y)});
        a.push_back(V(0, p.x, p.y));
        b.insert(b.begin(), V(L, p.x, p.y));
    }
    faces.push_back(a);
    faces.push_back(b);
    AddFaces(mesh, faces);
}

}  // namespace

void MakeGableRoof(Polys& mesh, double L, double W, double H) { Prism(mesh, {{0, 0}, {W / 2, H}, {W, 0}}, L); }

void MakeValleyRoof(Polys& mesh, double L, double W, double H, double h)
{
    Prism(mesh, {{0, 0}, {0, H}, {W / 2, h}, {W, H}, {W, 0}}, L);
}

void MakeHipRoof(Polys& mesh, double L, double W, double H)
{
    // Insetting the ridge ends by half the width gives all four planes the slope H / r. With L =
    // 10 and W = 4, r is 2 and the ridge runs from x = 2 to x = 8; with L = W both ends fall on
    // one point.
    const double r = W / 2;
    AddFaces(mesh, {{V(0, 0, 0), V(L, 0, 0), V(L - r, r, H), V(r, r, H)},
                    {V(L, W, 0), V(0, W, 0), V(r, r, H), V(L - r, r, H)},
                    {V(0, W, 0), V(0, 0, 0), V(r, r, H)},
                    {V(L, 0, 0), V(L, W, 0), V(L - r, r, H)},
                    {V(0, 0, 0), V(0, W, 0), V(L, W, 0), V(L, 0, 0)}});
}

void MakeFunnelRoof(Polys& mesh, double S, double H, double h)
{
    const V c(S / 2, S / 2, h);
    const V a(0, 0, H), b(S, 0, H), d(S, S, H), e(0, S, H);
    const V a0(0, 0, 0), b0(S, 0, 0), d0(S, S, 0), e0(0, S, 0);
    AddFaces(mesh, {{a, b, c},
                    {b, d, c},
                    {d, e, c},
                    {e, a, c},
                    {a0, b0, b, a},
                    {b0, d0, d, b},
                    {d0, e0, e, d},
                    {e0, a0, a, e},
                    {a0, e0, d0, b0}});
}

ShingleRoofBench::ShingleRoofBench()
{
    SysIO* io = sys.ObjDefer();
    TestSysIO* t = dynamic_cast<TestSysIO*>(io);
    // -1 marks a system object that is not a TestSysIO, and the destructor then restores nothing.
    // Benches that overlap have to end in reverse order, or the host build of an inner one is put
    // back last.
    m_oldHost = t ? int(t->hostBuild) : -1;
    if (t) t->hostBuild = SysIO::HostBuild_Cinema4D;
}

ShingleRoofBench::~ShingleRoofBench()
{
    TestSysIO* t = dynamic_cast<TestSysIO*>(sys.ObjDefer());
    if (t && m_oldHost >= 0) t->hostBuild = SysIO::e_HostBuild(m_oldHost);
}

void ShingleRoofBench::SetRoofMesh(const Polys& mesh)
{
    // The old volumes are released while m_volumes still points at them; the assignment below
    // overwrites that pointer.
    roof.FreeVolumes();
    roof.m_volumes = new CVolumes(elements, false, false);
    roof.m_volumes->AddObject(mesh, false, 1, nullptr);
}

void ShingleRoofBench::Build(Polys& out, RoofStatistic* statistic)
{
    CSys<double> frame = CSys<double>::World();
    roof.BuildShingles(out, frame, preset, shapes.set, ShingleRoof::kTolerance, statistic);
}
