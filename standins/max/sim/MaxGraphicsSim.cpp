// maxsim: the Nitrous display's host side: the meshes' display interface, the render items made
// from it, the host's switch.
#include "standins/max/MaxGraphics.h"
#include "standins/max/MaxSdk.h"
#include "standins/max/MaxSim.h"

namespace {
bool g_nitrous = true;
}  // namespace

BaseInterface::~BaseInterface() = default;

BaseInterface* Mesh::GetInterface(const Interface_ID& id)
{
    if (!(id == MESH_DISPLAY2_INTERFACE) || !g_nitrous) return nullptr;
    if (!m_interfaces.display) m_interfaces.display = std::make_unique<MaxSDK::Graphics::MeshDisplay>(this);
    // The mesh may have moved since the display was made.
    auto* display = static_cast<MaxSDK::Graphics::MeshDisplay*>(m_interfaces.display.get());
    display->Bind(this);
    return display;
}

namespace MaxSDK::Graphics {

IRenderItemContainer::~IRenderItemContainer() = default;
RenderItemContainer::~RenderItemContainer() = default;
IMeshDisplay2::~IMeshDisplay2() = default;
MeshDisplay::~MeshDisplay() = default;

bool MeshDisplay::PrepareDisplay(const GenerateMeshRenderItemsContext& ctx)
{
    ++m_prepares;
    m_prepared = ctx;
    return true;
}

bool MeshDisplay::GetRenderItems(const GenerateMeshRenderItemsContext& ctx, UpdateNodeContext& node,
                                 IRenderItemContainer& container)
{
    ++m_requests;
    m_itemsContext = ctx;
    if (!m_mesh) return false;
    for (const MeshElementDescription& d : ctx.Descriptions()) {
        RenderItem item;
        item.kind = d.kind;
        item.node = node.GetRenderNode().GetNode();
        item.mesh = *m_mesh;
        container.AddRenderItem(item);
    }
    return true;
}

}  // namespace MaxSDK::Graphics

namespace maxsim {
void SetNitrousDisplay(bool on) { g_nitrous = on; }
bool NitrousDisplay() { return g_nitrous; }
}  // namespace maxsim
