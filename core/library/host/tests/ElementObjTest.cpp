// The element object on the object bench, over element shapes saved into a temporary library:
// its tags and defaults, nothing built without a shape, an empty shape or a placed tool; one point
// places the shape at its own size, two pivots stretch it between two points a positive distance
// apart, three pivots build nothing; one instance instead of polygons; an ec_PolInst processed;
// the node's name and the materials.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/edit/VectorTool.h"
#include "core/library/ObjectViews.h"
#include "core/library/host/ElementObj.h"
#include "core/objects/LibOpt.h"
#include "core/options/Opt.h"
#include "testing/cells/RegisteredClassTable.h"
#include "testing/library/WindowLibrary.h"
#include "testing/objects/ObjectBench.h"

namespace {

using V3 = Vec3<double>;

class ElementObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::mkdir((library.root.Root() + libDesc[LIB_ELEMENT].folder + "/" + WindowLibrary::kFolder).c_str(), 0700);
        obj = dynamic_cast<ElementObj*>(bench.Make(ElementObj::kShortKey, "element"));
        ASSERT_NE(obj, nullptr);
    }
    // A box element of size with the given pivots (unit frame), material "Wood", saved as name.
    bool AddElement(const std::string& name, const V3& size, std::initializer_list<V3> pivots, bool empty = false)
    {
        TestLibElements elements;
        Shape3D s(elements, LIB_ELEMENT);
        if (empty) {
            s.m_size = size;
            s.m_loaded = true;
        } else {
            MakeBoxShape(s, size);
            const int wood = elements.AddMatRGB(DynamicString<char>("Wood"), V3(0.5, 0.3, 0.1), 2);
            for (int p = 0; p < s.m_mesh.pols.Count(); ++p) s.m_mesh.pols[p]->matI = wood;
        }
        for (const V3& p : pivots) s.m_pivots.Add(p, 4);
        return s.SaveFile(library.root.PathOf(LIB_ELEMENT, WindowLibrary::kFolder, name).c_str());
    }
    void Choose(const std::string& name)
    {
        library.Choose(*obj->ViewP(), name);
        obj->DirtyRecur();
    }
    bool Build(const EventScript& script)
    {
        bench.Play(*obj, script);
        obj->DirtyRecur();
        return bench.Build(*obj);
    }
    // The written faces' box in the node's system (the tool's frame at the first point), moved
    // by the node's origin: the world box where that frame is aligned with the world's axes.
    void Box(V3& lo, V3& hi)
    {
        MeshFaces out = ObjectBench::Output(*obj);
        ASSERT_NE(obj->m_wrap.Obj(), nullptr);
        const V3 o = obj->m_wrap->NodeCSys().origin;
        for (V3& p : out.points) p = o + p;
        FacePointBox(out, lo, hi);
    }

    WindowLibrary library;
    ObjectBench bench;
    ElementObj* obj = nullptr;
};

void ExpectNear(const V3& a, const V3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

}  // namespace

TEST_F(ElementObjTest, KeysTagsAndDefaults)
{
    const char* const names[] = {"SetSuggest", "UV", "VecT", "Lib", "ShapeInstances", "Pan"};
    ASSERT_EQ(obj->TagCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(obj->TagValueAt(i)->Name().Text(), names[i]) << i;
        EXPECT_EQ(ElementObj::StatTagFind(names[i]), i) << names[i];
    }
    EXPECT_STREQ(obj->FullKey(), "ElementObj");
    EXPECT_STREQ(obj->StartNote(), "Create Element");
    EXPECT_TRUE(obj->IsBuild());
    EXPECT_FALSE(obj->IsModify());
    EXPECT_FALSE(obj->IsLinkMe());
    EXPECT_EQ(obj->Tool(), obj->ToolP());
    EXPECT_NE(obj->PanelM(), nullptr);
    EXPECT_EQ(obj->ToolP()->ModeValue(), VectorTool::kModeCentre);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());

    LibView* view = obj->ViewP();
    ASSERT_NE(view, nullptr);
    // The view's option is linked with the options tree's "ElementLOpt".
    Tag* mine = view->TagValueAt(LibTypeView::kLOpt);
    Tag* tree = g_opt->TagValueAt(Opt::kElementLOpt);
    ASSERT_TRUE(mine && tree);
    tree->Refresh();
    mine->Dirty();
    EXPECT_TRUE(tree->IsDirty());
    const auto lopt = [&] { return dynamic_cast<LibOpt*>(view->TagValueAt(LibTypeView::kLOpt)->Value()); };
    ASSERT_NE(lopt(), nullptr);
    *lopt()->TagValueAt(LibOpt::kLType)->IntM() = 3;
    *view->TagValueAt(LibView::kSubType)->IntM() = 2;
    *obj->TagValueAt(ElementObj::kShapeInstances)->IntM() = 1;
    obj->DefaultTags();
    EXPECT_EQ(lopt()->TagValueAt(LibOpt::kLType)->Int(), 8);
    EXPECT_EQ(view->SubType(), -1);
    EXPECT_EQ(view->SubType2(), -1);
    EXPECT_EQ(obj->TagValueAt(ElementObj::kShapeInstances)->Int(), 0);
    EXPECT_TRUE(obj->TagValueAt(ElementObj::kShapeInstances)->IsDirty());
    EXPECT_TRUE(obj->TagValueAt(ElementObj::kLib)->IsDirty());
}

TEST_F(ElementObjTest, NothingWithoutAShapeGeometryOrAPlacedTool)
{
    // No element chosen.
    EXPECT_TRUE(Build(EventScript().Click(VIEW_FRONT, V3(1, 2, 0))));
    EXPECT_EQ(obj->m_polys.pols.Count(), 0);
    // An element without polygons or instances.
    ASSERT_TRUE(AddElement("Empty.s3d", V3(1, 1, 1), {}, true));
    Choose("Empty.s3d");
    bench.Build(*obj);
    EXPECT_EQ(obj->m_polys.pols.Count(), 0);
    // A shape, but the tool not placed.
    ASSERT_TRUE(AddElement("Box.s3d", V3(0.5, 0.6, 0.7), {}));
    Choose("Box.s3d");
    obj->ToolP()->Reset();
    obj->DirtyRecur();
    bench.Build(*obj);
    EXPECT_EQ(obj->m_polys.pols.Count(), 0);
}

TEST_F(ElementObjTest, OnePointPlacesTheShapeAtItsOwnSize)
{
    ASSERT_TRUE(AddElement("Box.s3d", V3(0.5, 0.6, 0.7), {}));
    Choose("Box.s3d");
    ASSERT_TRUE(Build(EventScript().Click(VIEW_FRONT, V3(1, 2, 0))));
    EXPECT_EQ(obj->ToolP()->ModeValue(), VectorTool::kModePoint);
    ASSERT_EQ(obj->m_polys.pols.Count(), 6);
    EXPECT_EQ(obj->m_polys.insts.Count(), 0);
    V3 lo, hi;
    Box(lo, hi);
    ExpectNear(lo, V3(1, 2, 0), "low corner");
    ExpectNear(hi, V3(1.5, 2.7, 0.6), "high corner");
    const MeshReport r = CheckMesh(ObjectBench::Output(*obj));
    EXPECT_TRUE(r.Closed() && r.Outward()) << r.Text();
    // The node takes the file's name; the materials are the object's own.
    ASSERT_NE(obj->m_wrap.Obj(), nullptr);
    EXPECT_STREQ(obj->m_wrap->Name().Text(), "Box.s3d");
    const int mat = obj->m_polys.pols[0]->matI;
    ASSERT_GE(mat, 0);
    ASSERT_LT(mat, obj->m_elem.mats.Count());
    EXPECT_STREQ(obj->m_elem.mats[mat]->Text(), "Wood");

    // One instance and no polygon; an ec_PolInst processed switches back and rebuilds.
    *obj->TagValueAt(ElementObj::kShapeInstances)->IntM() = 1;
    obj->DirtyRecur();
    ASSERT_TRUE(bench.Build(*obj));
    EXPECT_EQ(obj->m_polys.pols.Count(), 0);
    EXPECT_EQ(obj->m_polys.insts.Count(), 1);
    ec_PolInst polygons;
    polygons.IntM() = 0;
    EXPECT_EQ(obj->Processing(polygons).Obj(), nullptr);
    EXPECT_EQ(obj->TagValueAt(ElementObj::kShapeInstances)->Int(), 0);
    EXPECT_TRUE(obj->TagValueAt(ElementObj::kShapeInstances)->IsDirty());
    obj->Refresh();
    EXPECT_EQ(obj->m_polys.pols.Count(), 6);
    EXPECT_EQ(obj->m_polys.insts.Count(), 0);
}

TEST_F(ElementObjTest, TwoPivotsStretchBetweenTwoPointsThreeBuildNothing)
{
    ASSERT_TRUE(AddElement("Beam.s3d", V3(1, 1, 1), {V3(0, 0, 0), V3(1, 0, 0)}));
    ASSERT_TRUE(AddElement("Three.s3d", V3(1, 1, 1), {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}));
    Choose("Beam.s3d");
    // One point only: nothing yet, the tool in the centre mode.
    Build(EventScript().Click(VIEW_FRONT, V3(0, 0, 0)));
    EXPECT_EQ(obj->ToolP()->ModeValue(), VectorTool::kModeCentre);
    EXPECT_EQ(obj->m_polys.pols.Count(), 0);
    // A second point on the first: no distance, nothing.
    Build(EventScript().Down(VIEW_FRONT, V3(0, 0, 0)).Up(VIEW_FRONT, V3(0, 0, 0)));
    EXPECT_EQ(obj->ToolP()->DistValue(), 0);
    EXPECT_EQ(obj->m_polys.pols.Count(), 0);
    obj->ToolP()->Reset();
    Build(EventScript().Click(VIEW_FRONT, V3(0, 0, 0)));
    // Two points 3 m apart along Y: the shape's X along them (the tool's frame runs from the first
    // to the second), 3 m long.
    ASSERT_TRUE(Build(EventScript().Down(VIEW_FRONT, V3(0, 3, 0)).Up(VIEW_FRONT, V3(0, 3, 0))));
    ASSERT_GT(obj->ToolP()->DistValue(), 0);
    ASSERT_EQ(obj->m_polys.pols.Count(), 6);
    V3 lo, hi;
    Box(lo, hi);
    EXPECT_NEAR(std::fabs(obj->m_wrap->NodeCSys().I.y), 1, 1e-12);
    EXPECT_NEAR(hi.x - lo.x, 3, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 1, 1e-9);
    EXPECT_NEAR(hi.z - lo.z, 1, 1e-9);
    const MeshReport r = CheckMesh(ObjectBench::Output(*obj));
    EXPECT_TRUE(r.Closed() && r.Outward()) << r.Text();
    EXPECT_NEAR(r.volume, 3, 1e-9);

    Choose("Three.s3d");
    bench.Build(*obj);
    EXPECT_EQ(obj->m_polys.pols.Count(), 0);
}
