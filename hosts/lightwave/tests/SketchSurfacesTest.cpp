// The sketch-colour surfaces take their colours: only those with a colour storage of their own.
#include <gtest/gtest.h>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace {
// The global function is process-wide state, so SetUp puts the host's in place and keeps the
// previous one, and TearDown restores it for the tests that follow.
class SketchSurfaces : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetGlobalFunc(&LwHost::Global); }
    void TearDown() override { SetGlobalFunc(m_previous); }

    LwHost host;
    LwMeshBuilder b{host.polygons};

private:
    GlobalFunc m_previous = nullptr;
};

TEST_F(SketchSurfaces, OwnColoursAreSetAndTheSharedOneIsNot)
{
    // Starting from black makes a colour that was never written show up in the comparison with the
    // table.
    host.polygons.SetSurfaceColor(sketchCOLORname[3], 0, 0, 0);   // "Dark Red"
    host.polygons.SetSurfaceColor(sketchCOLORname[12], 0, 0, 0);  // "White"
    host.polygons.Surface(sketchCOLORname[7])->ownColor = false;  // "Blue": the shared colour
    // This name is not one of the sketch colours, so the surface must keep its values.
    host.polygons.SetSurfaceColor("Wood", 0.1, 0.2, 0.3);
    setSketchSurfacesColor();
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(host.polygons.FindSurface(sketchCOLORname[3])->color[c], sketchCOLOR_RGB[3][c]);
        EXPECT_EQ(host.polygons.FindSurface(sketchCOLORname[12])->color[c], sketchCOLOR_RGB[12][c]);
        // The shared default must survive as well: writing a colour through the "Blue" surface,
        // which has no storage of its own, would change it.
        EXPECT_EQ(host.polygons.DefaultColor()[c], LwPolygonMesh::kDefaultColor[c]);
    }
    EXPECT_FALSE(host.polygons.FindSurface(sketchCOLORname[7])->ownColor);
    EXPECT_EQ(host.polygons.FindSurface("Wood")->color[2], 0.3);
    EXPECT_EQ(host.polygons.FindSurface(sketchCOLORname[0]), nullptr);  // none made

    host.polygons.SetSurfaceColor(sketchCOLORname[1], 0, 0, 0);
    // Without the host's surface functions the call has to return quietly, and the black set just
    // before must remain.
    host.Withdraw(kLwSurfaceFuncsName);
    setSketchSurfacesColor();
    EXPECT_EQ(host.polygons.FindSurface(sketchCOLORname[1])->color[2], 0.0);
}
}  // namespace
