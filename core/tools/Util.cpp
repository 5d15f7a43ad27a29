// Util: the utility base (its scene, clone table, Modify steps, drawing and host-node clones).
#include "core/tools/Util.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/SysIO.h"
#include "core/gx/viewport/Viewport.h"
#include "core/options/Opt.h"
#include "core/options/SnapOpt.h"
#include "core/scene/EventPick.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneTool.h"
#include "core/scene/Ucs.h"

namespace {

constexpr int kUcsModeAuto = 1;
constexpr int kUcsModeFix = 2;
constexpr int kCrossPixels = 6;

// Without a SysIO object this answers false, so callers take the branch that draws and clones host
// nodes.
bool IsLightWave()
{
    const SysIO* io = sys.ObjDefer();
    return io && io->HostBuild() == SysIO::HostBuild_LightWave;
}

// The snapping option "Mode"; 0 (no UCS) without the options tree.
int SnapUcsMode()
{
    // Each missing link (no options tree, no snap item, an item of another class, no tag) falls
    // through to 0, a mode that IsUcsPol rejects.
    Opt* opt = g_opt.Obj();
    SnapOpt* s = opt ? dynamic_cast<SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    const Tag* t = s ? s->TagValueAt(SnapOpt::kMode) : nullptr;
    return t ? t->Int() : 0;
}

// Covers both a null table entry and a handle whose wrap is gone, so callers need one null test.
Wrap* LiveWrap(const SSlave<Wrap>* h) { return h ? h->Obj() : nullptr; }

}  // namespace

Util::Util() { AllocTags(); }

Util::~Util() = default;

void Util::IniScene(SSlave<Scene> scene) { m_scene = scene; }

Scene* Util::SceneP() const { return m_scene.Obj(); }

void Util::Modify(Wrap&, int, Scene&) {}

SSlave<Wrap> Util::ActiveWrap()
{
    Scene* scene = m_scene.Obj();
    // IsUcsPol has to come before the lines below: it has already found the tool and its work UCS,
    // which are then used untested. Tool() gives null in this base, so the result stays empty
    // unless a utility overrides it.
    if (!scene || scene->SelWrapsC().Count() > 0 || !IsUcsPol()) return SSlave<Wrap>();
    const Ucs* ucs = Tool()->WorkUcsC();
    return ucs->m_pick->m_wrap;
}

int Util::UtilMode() const
{
    Opt* opt = g_opt.Obj();
    const Tag* t = opt ? opt->TagValueAt(Opt::kUtilMode) : nullptr;
    return t ? t->Int() : 0;
}

void Util::Refresh() { HCell::Refresh(); }

void Util::Reset()
{
    Choice::Reset();
    m_clones.Reset();
}

bool Util::IsUcsPol() const
{
    const int mode = SnapUcsMode();
    if (mode != kUcsModeAuto && mode != kUcsModeFix) return false;
    const SceneTool* tool = Tool();
    const Ucs* ucs = tool ? tool->WorkUcsC() : nullptr;
    return ucs && ucs->IsPickPol();
}

void Util::Modify()
{
    if (IsLightWave()) return;
    Refresh();
    ResetDrawBuff();
    Scene* scene = m_scene.Obj();
    if (!scene) return;
    const Container<SSlave<Wrap>>& sel = scene->SelWrapsC();
    // One entry at least: the object under the work UCS works on entry 0.
    m_clones.ReAlloc(sel.Count() > 1 ? sel.Count() : 1);
    // The active wrap exists only with an empty selection, so the call with -1 and the loop below
    // never both do work.
    SSlave<Wrap> active = ActiveWrap();
    if (Wrap* w = active.Obj()) {
        Modify(*w, -1, *scene);
        return;
    }
    // The index stays the selection position even when entries are skipped: with three selected
    // and the second gone, the calls get 0 and 2, so each object keeps its own clone entry.
    for (int i = 0; i < sel.Count(); ++i) {
        Wrap* w = LiveWrap(sel[i]);
        // The host may have deleted a selected node since the selection was taken.
        if (w && w->IsValid()) Modify(*w, i, *scene);
    }
}

void Util::Draw(Viewport& v, Scene& scene)
{
    if (IsLightWave()) return;
    Choice::Draw(v, scene);
    const Container<SSlave<Wrap>>& sel = scene.SelWrapsC();
    for (int i = 0; i < sel.Count(); ++i)
        if (Wrap* w = LiveWrap(sel[i])) w->Draw(v);
    // A second pass, so that the crosses are drawn after all the wraps.
    for (int i = 0; i < sel.Count(); ++i) {
        Wrap* w = LiveWrap(sel[i]);
        if (w && w->IsValid()) v.DRAW_CROSS(w->NodeCSys().origin, kCrossPixels, v.m_view, BRUSH_GREY);
    }
}

int Util::RefreshWrapClones(Wrap& wrap, int entry, int count, Scene& scene)
{
    // The mapping must precede the range test, which would otherwise turn -1 away.
    if (entry == -1) entry = kActiveWrapEntry;
    if (entry < 0 || entry >= m_clones.Count()) return 0;
    Container<SSlave<Wrap>>* clones = m_clones[entry];
    if (!clones) return 0;
    if (count < 0) count = 0;
    // An equal count keeps the existing nodes, so a repeated Modify asking for 3 clones again
    // deletes and creates nothing.
    if (clones->Count() == count) return count;
    const bool lightWave = IsLightWave();
    if (!lightWave)
        for (int k = 0; k < clones->Count(); ++k)
            if (const SSlave<Wrap>* c = (*clones)[k]) scene.DeleteNode(*c);
    // The table forgets the clones here, so the host deletion above has to run first.
    clones->Reset();
    for (int k = 0; k < count; ++k) {
        // LightWave still stores an empty handle per clone, so the entry's count matches and the
        // next call returns early.
        SSlave<Wrap>* slot = new (std::nothrow) SSlave<Wrap>(lightWave ? SSlave<Wrap>() : wrap.ClonePlatfNode(count));
        if (!slot || !clones->Move(slot, count)) break;
    }
    // Less than count when the loop stopped early; the next call then sees a mismatch and rebuilds
    // the entry.
    return clones->Count();
}
