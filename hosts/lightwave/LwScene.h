// The LightWave build's thin host seams of the scene: the one scene of the module (LwScene), the
// one wrap of the current Modeler mesh (LwWrap) and the host material (CMaterial). Modeler keeps
// no host object per parametric object: a classic tool edits the current mesh itself, so most
// node operations do nothing here.
#pragma once

#include "core/curves/BMaterial.h"
#include "core/foundation/SMasterSlave.h"
#include "core/scene/CSnap.h"
#include "core/scene/Scene.h"
#include "core/scene/Wrap.h"
#include "hosts/lightwave/LwEvent.h"

// The scene: the snapping engine the classic tools put in, the scene event they fill (handed to
// the base as its host event), the base's own undo log, plain cell processing. Registered with
// the plain GCell factory, as Scene is.
class LwScene : public Scene {
    KALDO_CELL_KEYS(LwScene, Scene)
public:
    LwScene() { SetHostIO(&m_lwEvent, nullptr); }
    ~LwScene() override { SetHostIO(nullptr, nullptr); }

    // The plain HCell processing, not a scene's.
    SSlave<Cell> Processing(const Cell& action) override { return HCell::Processing(action); }
    // Modeler's surfaces are not scene materials: nothing is appended.
    void ScanMaterials(MaterialsCell&) override {}
    GObj* SnapEngine() const override { return m_snap.Obj(); }

    // The classic tools' engine; empty at construction.
    SSlave<CSnap> m_snap;
    // The scene event every classic tool fills and hands to its framework tool.
    LwEvent m_lwEvent;
};

// The wrap of the current Modeler mesh: a fixed node frame (the exchanged ground frame: X
// (1, 0, 0), Y (0, 0, 1), Z (0, 1, 0), origin 0) and the object the base binds. Valid while it
// holds an object; it has no name, parent, children, box or host node to change.
class LwWrap : public Wrap {
public:
    // On the scene, no object.
    explicit LwWrap(Scene& scene);
    // On the scene, bound to obj.
    LwWrap(Scene& scene, GObj& obj);

    void SetNodeCSys(const CSys<double>&, bool) override {}
    bool IsValid() const override { return m_obj.Obj() != nullptr; }
    bool IsParent() const override { return false; }
    bool IsEqual(const Wrap*) const override { return false; }
    bool AttachChild(Wrap*) override { return false; }
    bool DetachFromParent() override { return false; }
    CSys<double> NodeCSys() const override { return m_nodeCSys; }

    static CSys<double> FixedNodeCSys();

private:
    CSys<double> m_nodeCSys;
};

// The host material: a BMaterial of the adapter's own class (the UV options' material items are
// made as one).
class CMaterial : public BMaterial {
public:
    using BMaterial::BMaterial;
    BMaterial* Clone() const override;
};
