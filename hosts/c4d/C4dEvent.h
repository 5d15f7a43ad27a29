// C4dEvent: the core's mouse event filled from a host mouse call: the type, Control and Shift from
// the keyboard, the ray through the mouse pixel, and one host snapping core per document, prepared
// for the object being edited so that it never snaps to itself.
#pragma once

#include <memory>
#include <vector>

#include "core/scene/BEvent.h"
#include "standins/c4d/C4dView.h"

class Viewport;

// The host snapping of one document: the view it was prepared for, the core and its exclusions.
struct C4dSnapCore {
    explicit C4dSnapCore(BaseDocument* d) : doc(d), core(SnapCore::Alloc()), exclude(AtomArray::Alloc()) {}
    ~C4dSnapCore()
    {
        if (exclude) exclude->Flush();
        AtomArray::Free(exclude);
        SnapCore::Free(core);
    }
    C4dSnapCore(const C4dSnapCore&) = delete;
    C4dSnapCore& operator=(const C4dSnapCore&) = delete;

    BaseDocument* doc = nullptr;
    BaseDraw* view = nullptr;
    SnapCore* core = nullptr;
    AtomArray* exclude = nullptr;
};

class C4dEvent : public BEvent {
public:
    C4dEvent() = default;
    ~C4dEvent() override = default;

    // Fills the event from a host mouse call (mouse: pixel x, y) and completes it with
    // BEvent::RefreshSystem; the output point is then the host's snapped point (SnapPlatfPnt).
    // The qualifier is not read: the keys come from SysIO::IsKeyPressed.
    void RefreshC4dSystem(const Vector& mouse, Int32 qualifier, e_MouseEventType type, BaseObject* object,
                          BaseDocument* document, BaseDraw* view, Viewport& vp);
    // Prepares the document's snapping for object in view, or only updates it when it is prepared.
    void RefreshC4dSnapCore(BaseObject* object, BaseDocument* document, BaseDraw* view);

    void SnapPlatfLenght(double& length) const override;
    // The ray's origin snapped by the event's own document's core; the origin itself otherwise.
    Vec3<double> SnapPlatfPnt() const override;

    const Vector& DownPosition() const { return m_down; }
    int32_t LastType() const { return m_lastType; }
    // The snapping record of doc; null when the event has met no call of it.
    C4dSnapCore* FindSnapCore(const BaseDocument* doc) const;
    std::size_t SnapCoreCount() const { return m_snap.size(); }

private:
    int32_t m_lastType = -1;
    Vector m_down;
    BaseDocument* m_doc = nullptr;
    std::vector<std::unique_ptr<C4dSnapCore>> m_snap;
};
