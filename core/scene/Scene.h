// The host-neutral scene: one per host document (LightWave: one for the plug-in). It holds the
// focus (the kind of object or utility the user works with, Focus.h), the host's current mouse
// event and viewport, the wraps of the host's nodes and the selection, and it is the entry point
// of the host's mouse input, drawing and running of utilities. Each host derives its scene and
// fills in the synchronisation with the host scene, its undo and its node factory.
//
// A gate cell held by handle; registered with the plain GCell factory (no scene is made by key).
// The event and the viewport are the host's objects (LightWave embeds its own kinds): the host
// hands them over with SetHostIO and they must outlive the scene's use of them.
//
// Mouse answers: a tool's code (0 nothing taken; 2 to 5 viewport buttons; 7 to 10 clicks, moves
// and releases), and 6 from the scene itself while a parent pick is pending.
#pragma once

#include "core/cell/gates/GCell.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/SObject.h"
#include "core/scene/BUndo.h"
#include "core/scene/EventPick.h"
#include "core/scene/Focus.h"
#include "core/scene/Hnd.h"
#include "core/scene/Stats.h"
#include "core/scene/Ucs.h"
#include "core/scene/Wrap.h"

#include <cstdint>

class BEvent;
class Choice;
class GObj;
class MaterialsCell;
class Viewport;

class Scene : public GCell {
    KALDO_CELL_KEYS(Scene, GCell)
public:
    // The answer of Mouse while a parent pick is pending (the tool does not see the event).
    static constexpr int kMouseParentPick = 6;
    // The pause after ResetFocus beyond which a new object focus brings the wraps in step.
    static constexpr double kSyncPause = 0.1;

    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Frees the selection and all-wraps handles, the host wraps, the object wraps, the hover and
    // previous UCS and the focus, then the cell part.
    ~Scene() override;

    // ---- host ----
    // The host's event and viewport (either may be null: the operations that need one do nothing).
    void SetHostIO(BEvent* ev, Viewport* v)
    {
        m_event = ev;
        m_viewport = v;
    }
    BEvent* EventM() const { return m_event; }
    Viewport* ViewportM() const { return m_viewport; }

    // Deletes every object wrap that is not valid (last to first), empties the host wraps and
    // drops the all-wraps handles that read no wrap. Hosts rebuild the wraps from the host scene.
    virtual void SyncAll();
    // Empties the selection and counts the call; hosts rebuild it from the host.
    virtual void SyncSel();
    // Appends the host scene's materials to materials (not emptied first); the base, like the
    // LightWave scene, appends none.
    virtual void ScanMaterials(MaterialsCell& materials) { (void)materials; }
    // The scene's undo; the base scene keeps its own (the LightWave scene uses it alone).
    virtual const BUndo* UndoC() const { return &m_undo; }
    virtual BUndo* UndoM() { return &m_undo; }
    // The scene's snapping engine (the LightWave classic tools put theirs in); null in the base.
    virtual GObj* SnapEngine() const { return nullptr; }
    // The host's node factory: a new node named name wrapping a new object of the class of key,
    // handed to the scene (MoveWrap); an empty handle when the host makes none (LightWave has no
    // factory, so the base makes nothing).
    virtual SSlave<Wrap> CreateGObjNode(const char* name, unsigned long long key);
    // The same with the step by which the scene's wrap lists grow for the new node (the scene
    // commands give theirs); the base forwards to CreateGObjNode.
    virtual SSlave<Wrap> CreateGObjNodeGrowing(const char* name, unsigned long long key, int growth);
    // The host's node factories of collapsing and converting: a new product-mesh-object node,
    // respectively a plain mesh node from the output of elem, named name and handed to the scene
    // (the flags are the host's). The base makes none (the LightWave build has no factory).
    virtual SSlave<Wrap> CreateKaldoObjNode(const char* name, int flags);
    virtual SSlave<Wrap> CreatePlatfMeshNode(const char* name, Elements& elem, int flags);
    // Deletes the host node of w after the core's notice (Wrap::DeleteNode), whose answer it
    // gives; the base only gives the notice.
    virtual bool DeleteNode(SSlave<Wrap> w);
    // New, empty elements of the host's class (owned by the caller); null from a host without one.
    virtual Elements* NewHostElements() const { return nullptr; }

    // ---- focus ----
    // Switches the focus to a new Focus of the Choice class of key (the steps are in the source).
    void ReAllocFocus(unsigned long long key);
    // Ends the running choice (closing an undo step a focus change left open), drops the focus
    // and stamps the focus reset time.
    void ResetFocus();
    // A focus whose class is the class of key or derives from it.
    bool IsFocusInherited(unsigned long long key) const;
    // Begins choice in mode; false (not begun) when the focus is no object or utility class. Every
    // call is counted, refused ones too.
    bool BeginChoice(e_FocusMode mode, SSlave<Choice> choice);
    // Ends the running choice (the steps are in the source).
    void EndChoice();
    Focus* FocusP() const { return m_focus.Obj(); }
    // The focus's live current choice; null when none.
    Choice* FocusChoice() const;
    // The parent the focus suggests; null when none.
    Wrap* SuggestWrap() const;
    int ChoiceCount() const { return m_choice_count; }
    double FocusResetTime() const { return m_focus_reset_time; }

    // ---- the host's input ----
    // One mouse event the host filled into the scene's event (down, up, drag, hover): the undo
    // step, the parent-pick states and the focused choice's tool (the steps are in the source).
    int Mouse();
    // The UCS guides, the focus, the event's own drawing, then the statistics overlay.
    void Draw(Viewport& v);
    // The focused object's Build; false without a live current choice or when it is no object.
    bool Build();
    // Runs the focused utility on the selection. Within one mouse step (from a press to the
    // Modify that follows its release) each call after the first first reverts the undo's latest
    // step (BUndo::Revert), so that one press acts once however many drag events apply it.
    void Modify();
    // SyncAll, then SyncSel.
    void RefreshAfterUndo();

    // ---- wraps and the selection ----
    // Takes w (kinds 3 and 4 to the object wraps, others to the host wraps, growth step step) and
    // appends a handle to the all-wraps list; a copy of that handle. Empty when w is null or the
    // lists cannot grow (w is then deleted, the lists as they were).
    SSlave<Wrap> MoveWrap(Wrap* w, int step);
    // A new handle reading what h reads, for the scene's lists (a synchronisation makes and drops
    // one per node, so they come from a record pool); null when memory is short.
    static SSlave<Wrap>* NewListHandle(const SSlave<Wrap>& h);
    const Container<Wrap>& ObjWrapsC() const { return m_obj_wraps; }
    const Container<Wrap>& HostWrapsC() const { return m_host_wraps; }
    const Container<SSlave<Wrap>>& AllWrapsC() const { return m_all_wraps; }
    // The selected wraps, first one first.
    Container<SSlave<Wrap>>& SelWrapsM() { return m_sel_wraps; }
    const Container<SSlave<Wrap>>& SelWrapsC() const { return m_sel_wraps; }
    // Removes, last to first, the selection entries that read no wrap or an invalid one.
    void ShrinkSelWrapsM();
    // After ShrinkSelWrapsM the first selected wrap; empty without one.
    SSlave<Wrap> CalcSelObj();
    // The wrap of the polygon candidate under the cursor; empty without one.
    SSlave<Wrap> CalcPickObj();
    // How many times the selection was rebuilt (SyncSel).
    int SelCount() const { return m_sel_count; }
    // Texts of the statistics overlay: the names of the valid object wraps, of the valid host
    // wraps, of every wrap of the all-wraps list and of the selected ones; a handle that reads no
    // wrap gives "empty SL".
    void CalcStatsTexts(Container<DynamicString<char>>& names, Container<DynamicString<char>>& hostNames,
                        Container<DynamicString<char>>& allNames, Container<DynamicString<char>>& selNames) const;
    // SyncAll, every valid wrap selected in the host, then SyncSel.
    void SelectAll();

    // The scene commands of scripts, on the host's current scene.
    static void CMD_SelectAll(Scene& scene);
    // A new node named name with a new object of the class className, as one undo step; false
    // (the step cancelled, nothing made) unless the class is registered, derives from GObj, has a
    // factory and the host made the node.
    static bool CMD_CreateGObj(Scene& scene, const char* name, const char* className);

    // ---- user coordinate systems ----
    // The previous UCS, created on first use and owned by the scene; null when memory is short.
    Ucs* PrevUcsDefer();
    Ucs* PrevUcsP() const { return m_prev_ucs.Obj(); }
    // The UCS computed under the cursor while hovering without a running choice.
    SObject<Ucs>& HoverUcsM() { return m_hover_ucs; }
    // ---- snapping against the scene ----
    // The scene's event snapped: ResetSnap, SnapConstrain, the candidates of every snap object
    // of the wraps CalcBB keeps ("SnapPix" pixels, 1/6300 for a pixel without a viewport; the
    // snap options' mask), SnapGeomEdg, SnapUcs, RefreshSnapOut. Nothing without an event.
    void CalcSceneSnap(const Ucs& ucs, const SSlave<Hnd>& hnd);
    // Appends (growth 16) a handle to every wrap, taken from the last, whose world box the
    // event's ray passes within tol: a bubble round the box in perspective, the box in the six
    // axis views. Handles that read no wrap leave the all-wraps list (the last moves into the
    // gap); invalid wraps, kind 0 and the object being edited are passed over.
    void CalcBB(Container<SSlave<Wrap>>& out, double tol);
    // The polygon candidate under the mouse of the scene's event: the face snaps (mask 0x800) of
    // the wraps within 1e-10, out a copy of the best one that holds a pick; the event's snap is
    // reset after. False when there is none.
    virtual bool CalcPolPick(SObject<EventPick>& out);

    Stats& StatsM() { return m_stats; }

    // The validator of the wrap lists: every slot of the object, host, all-wraps and selection
    // lists holds an entry; every wrap of the two owning lists is named by exactly one all-wraps
    // handle and every live all-wraps handle reads a wrap of those lists; the undo keeps at most
    // BUndo::kMaxSteps steps. False with the first broken rule in why.
    static bool CheckScene(const Scene& scene, const char** why);

protected:
    int32_t m_choice_count = 0;
    double m_focus_reset_time = 0.0;
    SObject<Focus> m_focus;
    BEvent* m_event = nullptr;
    Viewport* m_viewport = nullptr;
    SObject<Ucs> m_prev_ucs;
    SObject<Ucs> m_hover_ucs;
    Container<Wrap> m_obj_wraps;
    Container<Wrap> m_host_wraps;
    Container<SSlave<Wrap>> m_all_wraps;
    Container<SSlave<Wrap>> m_sel_wraps;
    Stats m_stats;
    BUndo m_undo;
    int m_sel_count = 0;

private:
    // The step a focus change leaves open is closed with the text of a mouse-up.
    void CloseOpenStep();

    // Modify calls since the last press; -1 outside a mouse step. A release lets one more call
    // belong to the step.
    int m_step_modifies = -1;
    bool m_step_released = false;
};
