// MaxMaterial: equality with the host reference, the host's name, reset, clone, the material found
// or made by name, and the stored form of BMaterial.
#include <gtest/gtest.h>

#include "core/curves/MaterialsCell.h"
#include "core/foundation/MemBlock.h"
#include "hosts/max/MaxMaterial.h"
#include "hosts/max/tests/MaxFixture.h"
#include "hosts/max/tests/MaxMeshTestSupport.h"
#include "standins/max/MaxSim.h"

#include <memory>

namespace {

using namespace max_mesh_test;

// The simulated host is reset on both sides of a test, so materials made by one test neither reach
// the next nor count in its totals.
class MaxMaterialTest : public ::testing::Test {
protected:
    void SetUp() override { maxsim::Reset(); }
    void TearDown() override { maxsim::Reset(); }
};

TEST_F(MaxMaterialTest, EqualityNameResetAndClone)
{
    // Two separate host materials with the same name and colour, so that the reference alone can
    // make the wrappers differ.
    StdMat* a = NamedStd(L"stone", {0.5f, 0.5f, 0.5f});
    StdMat* b = NamedStd(L"stone", {0.5f, 0.5f, 0.5f});
    MaxMaterial ma(a), mb(b);
    EXPECT_STREQ(ma.Text(), "stone");
    EXPECT_EQ(ma.colour, Vec3<double>(0.5, 0.5, 0.5));
    EXPECT_FALSE(ma.IsEqual(mb)) << "different host materials";
    MaxMaterial pa, pb;
    EXPECT_EQ(pa.colour, Vec3<double>(0, 0, 0));
    EXPECT_STREQ(pa.NameP(), "");
    // pb is given the colour that pa will have after the assignment and the reset, so that the two
    // can be compared at the end.
    pa.SetColor(0.5, 0.5, 0.5);
    pb.SetColor(0.5, 0.5, 0.5);
    pa = ma;
    EXPECT_EQ(pa.GetMtl(), a);
    pa.Reset();
    EXPECT_EQ(pa.GetMtl(), nullptr);
    EXPECT_STREQ(pa.Text(), "");
    EXPECT_EQ(pa.colour, Vec3<double>(0.5, 0.5, 0.5)) << "Reset keeps the colour";
    EXPECT_TRUE(pa.IsEqual(pb)) << "no host material, same name and colour";

    // After a rename in the host, NameP follows the host material, while Text keeps the name taken
    // at construction.
    a->SetName(L"granite");
    EXPECT_STREQ(ma.NameP(), "granite");
    EXPECT_STREQ(ma.Text(), "stone");

    // Clone hands back a base pointer that the caller owns. The cast shows that the copy is still
    // a MaxMaterial and refers to the same host material.
    std::unique_ptr<BMaterial> clone(ma.Clone());
    const MaxMaterial* mc = dynamic_cast<const MaxMaterial*>(clone.get());
    ASSERT_NE(mc, nullptr);
    EXPECT_EQ(mc->GetMtl(), a);
    EXPECT_TRUE(mc->IsEqual(ma));

    // The reference is weak: deleting the host material or the host's shut-down drops it.
    maxsim::DeleteMtl(a);
    EXPECT_EQ(ma.GetMtl(), nullptr);
    EXPECT_EQ(mc->GetMtl(), nullptr);
    // With the host material gone, NameP falls back to the stored text, so the later name
    // "granite" is lost.
    EXPECT_STREQ(ma.NameP(), "stone");
    maxsim::ShutDownRefs();
    EXPECT_EQ(mb.GetMtl(), nullptr);
}

TEST_F(MaxMaterialTest, MtlDeferFindsBySubMaterialNameOrMakesOne)
{
    // Two materials are called "brick": one inside the multi-material, which is added to the scene
    // first, and one at the top level. The search must look into the sub-materials before it goes
    // on to the second.
    StdMat* plainOther = NamedStd(L"other", {0, 0, 0});
    StdMat* sub = NamedStd(L"brick", {0.1f, 0.1f, 0.1f});
    StdMat* later = NamedStd(L"brick", {0, 0, 0});
    MultiMtl* multi = Multi(L"walls", {plainOther, sub});
    maxsim::SceneMtls()->Add(multi);
    maxsim::SceneMtls()->Add(later);
    MaxMaterial m;
    // Assigning to the base part sets name and colour but no host reference, so MtlDefer has to
    // search.
    static_cast<BMaterial&>(m) = BMaterial("brick", Vec3<double>(0.75, 0.25, 0.5));
    EXPECT_EQ(m.MtlDefer(maxsim::SceneMtls()), sub);
    EXPECT_EQ(m.GetMtl(), sub);
    // The found material takes over the wrapper's colour in place of its own 0.1. The numbers
    // 0.75, 0.25 and 0.5 are exact in float, so plain equality is enough.
    EXPECT_TRUE(sub->GetDiffuse() == Color(0.75f, 0.25f, 0.5f));
    EXPECT_TRUE(sub->GetAmbient() == Color(0.75f, 0.25f, 0.5f));
    EXPECT_STREQ(multi->GetName().data(), L"walls");
    EXPECT_EQ(multi->NumSubMtls(), 2);
    EXPECT_EQ(multi->GetSubMtl(0), plainOther);
    EXPECT_TRUE(later->GetDiffuse() == Color(0, 0, 0)) << "the first match only";
    // A reference that is already held is returned without a search, so a null library does no
    // harm here.
    EXPECT_EQ(m.MtlDefer(nullptr), sub) << "kept";

    const int before = maxsim::MaterialCount();
    std::unique_ptr<BMaterial> fresh(MaxMaterial::Make("new one", Vec3<double>(1, 0, 0)));
    Mtl* made = static_cast<MaxMaterial*>(fresh.get())->MtlDefer(maxsim::SceneMtls());
    ASSERT_NE(made, nullptr);
    // Exactly one material is made when no name matches.
    EXPECT_EQ(maxsim::MaterialCount(), before + 1);
    EXPECT_STREQ(made->GetName().data(), L"new one");
    EXPECT_TRUE(made->GetDiffuse() == Color(1, 0, 0));
}

TEST_F(MaxMaterialTest, StoredAsBMaterial)
{
    MaxMaterial m(NamedStd(L"Red", {1, 0, 0}));
    // The object is stored under its base class's key, so what is written here reads back as a
    // BMaterial.
    EXPECT_EQ(m.ShortKey(), 0xcaf88faa033dc926ull);
    EXPECT_EQ(m.ShortKey(), BMaterial::kShortKey);
    EXPECT_STREQ(m.FullKey(), "BMaterial");
    MemBlock ours, theirs;
    MemBlockWriter w1(ours), w2(theirs);
    ASSERT_TRUE(m.Export(w1, false));
    ASSERT_TRUE(BMaterial("Red", Vec3<double>(1, 0, 0)).Export(w2, false));
    EXPECT_EQ(ours.ContentSize(), theirs.ContentSize());
    // The 34 bytes equal the base class's size: the reference to the host material adds nothing to
    // the stored form.
    EXPECT_EQ(ours.ContentSize(), 4u + 6u + 24u);
}

// The load routine installs the build's material class for the core's lists.
TEST_F(MaxModuleTest, LoadInstallsTheMaterialFactory)
{
    // A plain BMaterial from the factory would make the cast null, which is how a missing
    // installation would show.
    std::unique_ptr<BMaterial> m(MaterialsCell::NewMaterial());
    EXPECT_NE(dynamic_cast<MaxMaterial*>(m.get()), nullptr);
}

}  // namespace
