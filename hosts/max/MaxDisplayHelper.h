// The tool display helper: one hidden helper object in the scene while an object or a utility is
// edited, whose only task is to be drawn. Its Display draws the whole core scene (Scene::Draw)
// into the host view; its box sits 10 units before the eye so that the host never culls it.
// MaxDummyObject is its base: a dummy that is never hit, snapped or rendered.
#pragma once

#include "standins/max/MaxParamBlock.h"
#include "standins/max/MaxSdk.h"

class MaxDummyObject : public DummyObject {
public:
    static constexpr const MCHAR* kObjectName = L"Helper object";

    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    Class_ID ClassID() override { return dummyClassID; }
    RefResult NotifyRefChanged(const Interval&, ReferenceTarget*, PartID&, RefMessage, BOOL) override
    {
        return REF_SUCCEED;
    }
    unsigned long GetObjectDisplayRequirement() const override { return 1; }
    int HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*) override { return 0; }
    int Display(TimeValue, INode*, ViewExp*, int) override { return 0; }
    void Snap(TimeValue, INode*, SnapInfo*, IPoint2*, ViewExp*) override {}
    CreateMouseCallBack* GetCreateMouseCallBack() override { return nullptr; }
    const MCHAR* GetObjectName() override { return kObjectName; }
    void InitNodeName(WStr& s) override { s = kObjectName; }
    BOOL IsRenderable() override { return FALSE; }
    BOOL NormalAlignVector(TimeValue, Point3& pt, Point3& norm) override
    {
        pt = Point3(0, 0, 0);
        norm = Point3(0, 0, -1);
        return TRUE;
    }
    Class_ID PreferredCollapseType() override { return Class_ID(0, 0); }
    // Never valid: the host evaluates it at every redraw.
    Interval ObjectValidity(TimeValue) override { return Interval{0, -1}; }
};

class ToolDisplayHelper : public MaxDummyObject {
public:
    static constexpr ULONG kClassA = 0x32A15E59;
    static constexpr ULONG kClassB = 0x2AFB5925;
    // Units from the eye to the box's centre, half its edge.
    static constexpr double kAhead = 10.0;
    static constexpr float kHalfEdge = 1.0f;

    ToolDisplayHelper();
    ~ToolDisplayHelper() override;

    void GetClassName(WStr& s) override { s = L"ToolDisplayHelper"; }
    Class_ID ClassID() override { return Class_ID(kClassA, kClassB); }
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int) override;
    void SetReference(int i, ReferenceTarget* target) override;
    // The core scene's tools, handles and notes in world coordinates; 0.
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    // The cube of edge 2 at eye + 10 x view direction; keeps the host redrawing the helper.
    void GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) override
    {
        DummyObject::GetDeformBBox(t, box, tm, useSel);
    }

    // A helper and its node named after "KALDO display helper", unless one is shown; made with
    // the host's undo suspended. Nothing when the host cannot make either.
    static void Show();
    // The shown helper's node deleted (undo suspended); none shown afterwards.
    static void Remove();

    static inline ToolDisplayHelper* s_current = nullptr;

    INode* node = nullptr;
    IParamBlock2* pblock = nullptr;
};

// The descriptor's Create: a new helper with its block.
void* NewToolDisplayHelper();
// The block description "tool_display_helper_block", made by the load routine on the helper's
// descriptor and gone at unload.
void MaxDisplayHelperLoad();
void MaxDisplayHelperUnload();
