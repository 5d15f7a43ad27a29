// MaxObject: the host geometry object that holds one core object and answers 3ds Max for it. Every
// host query first brings the core object up to date (BuildGObj, which builds only when it is
// dirty) and answers from the host mesh of its MaxElements. The object is its own master: handles
// on it read null once the host has deleted it. The per-class subclasses (MaxObj_<X>) hold the
// core object by value and give the hooks. Storage in the scene: chunks 0x08FE (the mesh) and
// 0x08FF (u64 N, then the cell stream: the version text, then the exported tree).
#pragma once

#include "core/foundation/DynamicString.h"
#include "core/foundation/SMasterSlave.h"
#include "core/scene/GObj.h"
#include "standins/max/MaxPlugin.h"
#include "standins/max/MaxSdk.h"

class MaxElements;
class MaxNumPanel;
class MemBlock;

class MaxObject : public GeomObject, public SHandleObj {
public:
    static constexpr std::uint16_t kMeshChunk = 0x08FE;
    static constexpr std::uint16_t kCellChunk = 0x08FF;
    // The pieces in which the cell stream goes out and comes in.
    static constexpr unsigned long kPiece = 1024;
    // The version text written (the product version printed as "%f").
    static constexpr const char* kVersionText = "5.510000";
    // The hit test's tolerance in pixels.
    static constexpr int kHitPixels = 4;
    // The system cursor of editing (the default arrow).
    static constexpr int kEditCursor = 7;

    MaxObject();
    ~MaxObject() override;

    // ---- the host's slots ----
    void DeleteThis() override { delete this; }
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int) override;
    WStr SubAnimName(int) override;
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return pblock; }
    IParamBlock2* GetParamBlockByID(BlockID id) override;
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int) override;
    // The block becomes pblock and the panel's block.
    void SetReference(int i, ReferenceTarget* target) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    // A change while creating: Refresh and Dirty of the core object once (not re-entered).
    RefResult NotifyRefChanged(const Interval& changeInt, ReferenceTarget* target, PartID& part, RefMessage message,
                               BOOL propagate) override;
    // Null when the description table has no entry for the class.
    ReferenceTarget* Clone(RemapDir& remap) override;
    unsigned long GetObjectDisplayRequirement() const override { return 1; }
    // The mesh's display interface made ready from ctx; true with nothing done for an object
    // without a node or an empty mesh, false when the mesh has no display interface.
    bool PrepareDisplay(const MaxSDK::Graphics::UpdateDisplayContext& ctx) override;
    // The mesh's render items for the node (without the elements it hides) into container; the
    // same answers as PrepareDisplay.
    bool UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& ctx,
                            MaxSDK::Graphics::UpdateNodeContext& nodeCtx,
                            MaxSDK::Graphics::IRenderItemContainer& container) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    // Nothing for the object being edited.
    void Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    const MCHAR* GetObjectName() override;
    BOOL HasUVW() override { return TRUE; }
    void SetGenUVW(BOOL) override {}
    void InitNodeName(WStr& s) override { GetClassName(s); }
    int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& normal) override;
    ObjectState Eval(TimeValue) override { return ObjectState{this}; }
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) override;
    int CanConvertToType(Class_ID type) override;
    // A new patch or triangle object owned by the caller; null for another class.
    Object* ConvertToType(TimeValue t, Class_ID type) override;
    Interval ObjectValidity(TimeValue) override { return FOREVER; }
    Mesh* GetRenderMesh(TimeValue t, INode* node, RenderView& view, BOOL& needDelete) override;
    // The one creation call-back, pointed at this object.
    CreateMouseCallBack* GetCreateMouseCallBack() override;

    // ---- own slots ----
    bool IsThisSM() const override { return true; }
    const SMaster<MaxObject>* ThisSMC() const override { return &master; }
    const SSlave<MaxObject>* ThisSLC() const override { return &master; }
    SMaster<MaxObject>* ThisSM() override { return &master; }
    SSlave<MaxObject>* ThisSL() override { return &master; }
    virtual const MaxNumPanel* Panel() const = 0;
    virtual MaxNumPanel* PanelM() = 0;
    virtual const GObj& GObjC() const = 0;
    virtual GObj& GObjM() = 0;
    virtual GObj* GObjP() const = 0;
    virtual ClassDesc2* ClassDescP() = 0;

    // ---- operations ----
    // The node referencing this object (asked by the node-handle message); null when none.
    INode* FindNode();
    // Binds the core object into the scene through a new wrap on node, unless it has a live one.
    void RefreshWrap(INode* node, int growth);
    // The scene's re-binding after a load, the node's after a clone, the counters, Build. A clean
    // object with nothing pending is answered here, as Build answers it, without a call.
    bool BuildGObj()
    {
        if (m_core && !scene_sync_pending && !node_sync_pending && !m_core->HCell::IsDirty())
            return BuiltClean(*m_core);
        return BuildGObjAll();
    }
    // The panel writes its refresh parameter with the host's undo suspended.
    void TouchRefresh();
    // After a host undo or redo: the panel from the block, the node matrix for the focused
    // object, the core object dirtied unless empty.
    void SyncFromParamBlock();
    // mat from the core object's system relative to ref (unchanged when nobody owns it).
    void SetCreationMatrix(Matrix3& mat, const Matrix3& ref, TimeValue t);
    // The host left the command mode: the handles on this object emptied, EndChoice, the panel
    // disabled, the views redrawn.
    void EndMouseMode();
    // One host message as a core event (e_MaxMouseResult); mat is the node's transform relative
    // to ref_tm (set from the core object's system).
    virtual int MouseProc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat);
    // The mesh the core object's elements hold.
    Mesh& MeshM() { return m_mesh ? *m_mesh : FindMesh(); }
    MaxElements& ElementsM();

    // Builds and dirty builds counted by BuildGObj in this process.
    static long Builds();
    static long DirtyBuilds();

    // ---- the cell data (chunk 0x08FF's content) ----
    // The version text, then the exported tree.
    static bool WriteCellStream(const GObj& obj, MemBlock& block);
    // The version text's value, then the import; false for a bad count or a refused import.
    static bool ReadCellStream(GObj& obj, MemBlock& block);
    // The version a stored text names: "" or a first "0" is 5.2036, else its number in the C
    // locale (0 when none).
    static double StoredVersion(const DynamicString<char>& text);

    SMaster<MaxObject> master;
    Matrix3 ref_tm;
    IParamBlock2* pblock = nullptr;
    IObjParam* ip = nullptr;
    bool scene_sync_pending = false;
    bool node_sync_pending = false;
    bool creating = true;

private:
    // The subclass's core object and its host mesh, asked once: both live as long as this object.
    GObj& CoreM();
    Mesh& FindMesh();
    bool BuildGObjAll();
    // What Build answers for a clean object: bound and initialised. (Core objects keep the cell's
    // own dirty flag; reading it directly spares a virtual call on every host query.)
    static bool BuiltClean(const GObj& obj)
    {
        ++s_builds;
        return obj.IsIni() && obj.m_wrap.Obj();
    }
    static long s_builds;
    static long s_dirty_builds;
    GObj* m_core = nullptr;
    Mesh* m_mesh = nullptr;

    void RebindScene();
    IOResult SaveCellData(ISave* isave) const;
    IOResult LoadCellData(ILoad* iload);
};

// The node's object reference as a product object (by run-time type); null otherwise.
MaxObject* MaxObjectOf(Object* object);
// MaxSync's product-object operations (SetMaxSyncObjectOps), installed by the module's load.
void InstallMaxObjectSync();
void RemoveMaxObjectSync();

// What a descriptor's Create gave for an object class, as the host takes it (its Animatable).
inline MaxObject* AsMaxObject(void* made)
{
    return made ? dynamic_cast<MaxObject*>(static_cast<Animatable*>(made)) : nullptr;
}
