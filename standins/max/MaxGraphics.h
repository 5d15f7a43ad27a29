// The viewports' Nitrous display as objects meet it: the display's update context, a node's
// render node and update context, the context a mesh makes its render items from, the render
// items and their container, and the mesh's display interface (IMeshDisplay2, asked from the
// mesh by MESH_DISPLAY2_INTERFACE). The host's side (MeshDisplay, RenderItemContainer) records
// what it got; key functions in maxsim (the host's switch: maxsim::SetNitrousDisplay).
#pragma once

#include <cstddef>
#include <vector>

#include "standins/max/MaxMesh.h"

class INode;
using TimeValue = int;

namespace MaxSDK::Graphics {

// The parts of a mesh a view shows, one render item each.
enum MeshElementKind : unsigned { kMeshSolid = 1, kMeshWireframe = 2 };

struct MeshElementDescription {
    MeshElementKind kind = kMeshSolid;
    bool operator==(const MeshElementDescription& o) const { return kind == o.kind; }
};

// One update of the views: its time and the element kinds they show (a mask of MeshElementKind).
class UpdateDisplayContext {
public:
    TimeValue GetDisplayTime() const { return m_time; }
    void SetDisplayTime(TimeValue t) { m_time = t; }
    unsigned GetDisplayElements() const { return m_elements; }
    void SetDisplayElements(unsigned mask) { m_elements = mask; }

private:
    TimeValue m_time = 0;
    unsigned m_elements = kMeshSolid | kMeshWireframe;
};

// The node as the display draws it: the element kinds it does not show (a mask).
class RenderNodeHandle {
public:
    explicit RenderNodeHandle(INode* node = nullptr) : m_node(node) {}
    INode* GetNode() const { return m_node; }
    unsigned HiddenElements() const { return m_hidden; }
    void SetHiddenElements(unsigned mask) { m_hidden = mask; }

private:
    INode* m_node;
    unsigned m_hidden = 0;
};

// One node's part of an update.
class UpdateNodeContext {
public:
    explicit UpdateNodeContext(INode* node = nullptr) : m_render(node) {}
    RenderNodeHandle& GetRenderNode() { return m_render; }

private:
    RenderNodeHandle m_render;
};

// What a mesh makes its render items from: the time and the element descriptions, in kind order.
class GenerateMeshRenderItemsContext {
public:
    // The update's time and one description per element kind it shows.
    void GenerateDefaultContext(const UpdateDisplayContext& ctx)
    {
        m_time = ctx.GetDisplayTime();
        m_descriptions.clear();
        for (MeshElementKind k : {kMeshSolid, kMeshWireframe})
            if (ctx.GetDisplayElements() & k) m_descriptions.push_back(MeshElementDescription{k});
    }
    // Drops the descriptions of the kinds the node does not show.
    void RemoveInvisibleMeshElementDescriptions(RenderNodeHandle& node)
    {
        std::vector<MeshElementDescription> kept;
        for (const MeshElementDescription& d : m_descriptions)
            if (!(node.HiddenElements() & d.kind)) kept.push_back(d);
        m_descriptions.swap(kept);
    }
    TimeValue Time() const { return m_time; }
    const std::vector<MeshElementDescription>& Descriptions() const { return m_descriptions; }
    bool operator==(const GenerateMeshRenderItemsContext& o) const
    {
        return m_time == o.m_time && m_descriptions == o.m_descriptions;
    }

private:
    TimeValue m_time = 0;
    std::vector<MeshElementDescription> m_descriptions;
};

// One element of a mesh for one node: its kind, the node and the geometry it draws.
struct RenderItem {
    MeshElementKind kind = kMeshSolid;
    INode* node = nullptr;
    Mesh mesh;
};

class MAXSIM_API IRenderItemContainer {
public:
    virtual ~IRenderItemContainer();
    virtual std::size_t GetNumberOfRenderItems() const = 0;
    virtual const RenderItem& GetRenderItem(std::size_t i) const = 0;
    virtual void AddRenderItem(const RenderItem& item) = 0;
    virtual void ClearAllRenderItems() = 0;
};

// The host's container: the items in the order they came.
class MAXSIM_API RenderItemContainer : public IRenderItemContainer {
public:
    ~RenderItemContainer() override;
    std::size_t GetNumberOfRenderItems() const override { return m_items.size(); }
    const RenderItem& GetRenderItem(std::size_t i) const override { return m_items[i]; }
    void AddRenderItem(const RenderItem& item) override { m_items.push_back(item); }
    void ClearAllRenderItems() override { m_items.clear(); }

private:
    std::vector<RenderItem> m_items;
};

// A mesh's Nitrous display.
class MAXSIM_API IMeshDisplay2 : public BaseInterface {
public:
    ~IMeshDisplay2() override;
    // Made ready for the update the context came from; true when ready.
    virtual bool PrepareDisplay(const GenerateMeshRenderItemsContext& ctx) = 0;
    // One item per description of ctx for the node into container; true when made.
    virtual bool GetRenderItems(const GenerateMeshRenderItemsContext& ctx, UpdateNodeContext& node,
                                IRenderItemContainer& container) = 0;
};

// The host's display of one mesh (Mesh::GetInterface makes it): each item holds a copy of the
// mesh; the contexts it got are kept.
class MAXSIM_API MeshDisplay : public IMeshDisplay2 {
public:
    explicit MeshDisplay(const Mesh* mesh) : m_mesh(mesh) {}
    ~MeshDisplay() override;
    bool PrepareDisplay(const GenerateMeshRenderItemsContext& ctx) override;
    bool GetRenderItems(const GenerateMeshRenderItemsContext& ctx, UpdateNodeContext& node,
                        IRenderItemContainer& container) override;
    void Bind(const Mesh* mesh) { m_mesh = mesh; }
    int Prepares() const { return m_prepares; }
    int ItemRequests() const { return m_requests; }
    const GenerateMeshRenderItemsContext& LastPrepared() const { return m_prepared; }
    const GenerateMeshRenderItemsContext& LastItemsContext() const { return m_itemsContext; }

private:
    const Mesh* m_mesh;
    int m_prepares = 0, m_requests = 0;
    GenerateMeshRenderItemsContext m_prepared, m_itemsContext;
};

}  // namespace MaxSDK::Graphics
