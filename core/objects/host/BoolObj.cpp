// BoolObj: the boolean mode of an object, its parent suggestion, and its modifier write.
#include "core/objects/host/BoolObj.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/mesh/CVolumes.h"
#include "core/objects/BoolObjOpt.h"
#include "core/options/Opt.h"
#include "core/scene/BEvent.h"
#include "core/scene/Focus.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "core/scene/Wrap.h"
#include "core/tools/CsArea.h"
#include "core/tools/CsTool.h"
#include "core/tools/NetTool.h"

#include <cstring>

namespace {

// No SysIO counts as LightWave, so without a host layer Refresh does nothing and WriteModifier
// uses the node's frame.
bool IsLightWave()
{
    SysIO* io = sys.ObjDefer();
    return !io || io->HostBuild() == SysIO::HostBuild_LightWave;
}

// The options tree's item at position; null without the tree or the item.
Tag* OptionItem(int position) { return g_opt.Obj() ? g_opt->TagValueAt(position) : nullptr; }

}  // namespace

BoolObj::BoolObj() { AllocTags(); }

int BoolObj::StatTagFind(const char* name)
{
    // The null test must come first, as strcmp may not be given null; a null name is left to
    // GObj's lookup.
    if (name && std::strcmp(name, "BoolOpt") == 0) return kBoolOpt;
    int number = 0;
    return GObj::StatTagFind568(name, number);
}

void BoolObj::AllocTags()
{
    if (TagCount() >= kTagCount) return;
    if (TagCount() < kBoolOpt) GObj::AllocTags();
    // Added only when the count is exactly its number, so "BoolOpt" can never stand at another
    // place, and a second call adds no duplicate.
    if (TagCount() == kBoolOpt) AddValueTag("BoolOpt", BoolObjOpt::Create());
}

void BoolObj::DefaultTags()
{
    BoolOptDefault();
    GObj::DefaultTags();
}

void BoolObj::BoolOptDefault()
{
    if (BoolObjOpt* b = BoolOptP()) b->DefaultTags();
}

void BoolObj::Refresh()
{
    // On LightWave this returns before UcsObj::Refresh too, so a derived class must not count on
    // it for its rebuild; ArcsecObj::Refresh empties and builds its mesh itself after this call.
    if (IsLightWave() || !IsDirty()) return;
    if (Wrap* w = m_wrap.Obj()) {
        RefreshSetSuggest(BoolModeValue() != 0);
        const Tag* mode = BoolModeTag();
        // Only a changed mode is passed up to the parent: its host object and, through DirtyRecur,
        // its geometry object are marked, since switching the mode changes what the parent must
        // show. Other changed tags do not take this path.
        if (mode && mode->IsDirty()) {
            const SSlave<Wrap> parent = w->ParentSL();
            Wrap* p = parent.Obj();
            if (p && p->IsObjWrap()) {
                p->DirtyPlatfObj();
                if (GObj* obj = p->GObjM()) obj->DirtyRecur();
            }
        }
    }
    UcsObj::Refresh();
}

void BoolObj::IniObj()
{
    UcsObj::IniObj();
    Tag* own = TagValueAt(kBoolOpt);
    // The link is made for the whole cell, and only when both the own tag and the options' entry
    // exist.
    if (Tag* option = OptionItem(Opt::kBoolOpt); own && option) own->ConnectOptRecur(*option);
    const Tag* autoParent = OptionItem(Opt::kBoolAutoParent);
    HCell* root = autoParent ? dynamic_cast<HCell*>(autoParent->Value()) : nullptr;
    if (ObjPanel* panel = PanelM(); panel && root) panel->AddTagsRootPath(*root, true);
}

int BoolObj::CalcSuggestSelMethod() const
{
    // A missing option, or one holding another type of cell, gives method 0.
    const Tag* autoParent = OptionItem(Opt::kBoolAutoParent);
    const AutoParentOpt* cell = autoParent ? dynamic_cast<const AutoParentOpt*>(autoParent->Value()) : nullptr;
    const Tag* mode = cell ? cell->TagValueAt(AutoParentOpt::kMode) : nullptr;
    return mode ? mode->Int() : 0;
}

bool BoolObj::IsSuggestValid(SSlave<Wrap>& candidate) const
{
    Wrap* w = candidate.Obj();
    // An empty candidate means no parent and is accepted. Any other must be an object node whose
    // object answers IsBuild with true, as AutoRoofObj does.
    if (!w) return true;
    const GObj* obj = w->IsObjWrap() ? w->GObjC() : nullptr;
    return obj && obj->IsBuild();
}

int BoolObj::Mouse(Scene& scene)
{
    const int result = UcsObj::Mouse(scene);
    // With no suggested parent in the focus there is nothing to combine with, so an active mode is
    // put back to 0. The base has handled the mouse by then, and its result is returned unchanged.
    if (result == 7 && BoolModeValue() != 0) {
        const Focus* focus = scene.FocusP();
        if (!focus || !focus->SuggestP())
            if (Tag* mode = BoolModeTag()) {
                mode->Dirty();
                *mode->IntM() = 0;
            }
    }
    // When the button is released, the edit meshes of this node and of its parent are both
    // emptied, as the object can have changed what either of them shows.
    const BEvent* ev = scene.EventM();
    if (ev && ev->type == MOUSE_UP)
        if (Wrap* w = m_wrap.Obj()) {
            w->EditMeshM().Reset();
            const SSlave<Wrap> parent = w->ParentSL();
            if (Wrap* p = parent.Obj()) p->EditMeshM().Reset();
        }
    return result;
}

const char* BoolObj::SuggestNoteB() const { return LWMakeString("Or disable Boolean Mode!"); }

GObj* BoolObj::TargetObject(Wrap& target) { return target.IsObjWrap() ? target.GObjM() : nullptr; }

// Falls back to the world system when the object has no coordinate tool or the tool has no work
// UCS.
CSys<double> BoolObj::WorkCSys() const
{
    const CsTool* tool = CsToolC();
    const Ucs* u = tool ? tool->WorkUcsC() : nullptr;
    return u ? u->m_csys : CSys<double>::World();
}

bool BoolObj::CombineInto(GObj& target, const CSys<double>& from, const CSys<double>& to, int reduce,
                          const CSys<double>& workCs, bool polyLine, double tol, st_UV_OPTIONS* uv) const
{
    // Both operands are temporary objects on the target's elements: a takes the target's volumes,
    // b a copy of this object's mesh. The copy is what gets moved, so m_polys stays in its own
    // frame and the method can be const.
    GObj a(target.m_elem);
    a.AllocVolumesUV(true, false);
    GObj b(target.m_elem);
    b.m_polys.AddPolysNurbsUV(m_polys, true, true, false);
    // The copy goes through world coordinates. With unturned axes, from at (5, 0, 0) and to at (2,
    // 0, 0), the point (1, 0, 0) becomes (6, 0, 0) and then (4, 0, 0) in the target's frame.
    b.m_polys.TransfCStoWORLD(from);
    b.m_polys.TransfWORLDtoCS(to);
    // Without the option, or with another type of cell in it, the freezing error is 0.
    const Tag* freeze = OptionItem(Opt::kFreezeErr);
    const DblCell* freezeErr = freeze ? dynamic_cast<const DblCell*>(freeze->Value()) : nullptr;
    // (mode + 5) mod 5 keeps the four modes; an unset mode (-1) becomes the listing "cut".
    const e_RTBOOL mode = e_RTBOOL((BoolModeValue() + 5) % 5);
    return b.WriteLegacy(mode, false, freezeErr ? freezeErr->Value() : 0.0, reduce, &a, workCs, polyLine, tol, uv);
}

bool BoolObj::WriteModifier(Wrap& target, double tol)
{
    GObj* obj = TargetObject(target);
    const Wrap* own = m_wrap.Obj();
    // True here means there was nothing to combine: the target is no object node, this object is
    // 2D, or it has no node. So true does not prove that something was written.
    if (!obj || Is2d() || !own) return true;
    const CsTool* tool = CsToolC();
    const CsArea* area = tool ? tool->AreaP() : nullptr;
    // The polygons are built in the object's own frame, which the node's frame need not follow: a
    // node not yet placed by its tool (new or read) keeps a frame of the other handedness.
    CSys<double> from = own->CalcWrapCSys();
    if (CSys<double> cs; !IsLightWave() && CalcObjCSys(cs)) from = cs;
    // The from frame must be the one m_polys was built in and the other the target's node frame.
    // The polygon line flag is set only when the tool has an area that says so; no UV options are
    // passed.
    return CombineInto(*obj, from, target.CalcWrapCSys(), ReduceValue(), WorkCSys(), area && area->IsPolVal(), tol,
                       nullptr);
}

BoolObjOpt* BoolObj::BoolOptP() const
{
    const Tag* t = TagValueAt(kBoolOpt);
    return t ? dynamic_cast<BoolObjOpt*>(t->Value()) : nullptr;
}

int BoolObj::BoolModeValue() const
{
    // Without the cell the mode reads as 0, which Refresh and Mouse treat as off; ReduceValue
    // falls back to 1 instead.
    const BoolObjOpt* b = BoolOptP();
    return b ? b->BoolModeValue() : 0;
}

int BoolObj::ReduceValue() const
{
    const BoolObjOpt* b = BoolOptP();
    return b ? b->ReduceValue() : 1;
}

// Gives the tag and not its value, because Refresh needs its dirty flag and Mouse writes through
// it. Null without the "BoolOpt" cell.
Tag* BoolObj::BoolModeTag() const
{
    const BoolObjOpt* b = BoolOptP();
    return b ? b->TagValueAt(BoolObjOpt::kBoolMode) : nullptr;
}

ObjPanel* BoolObj::PanelAt(int tag) const
{
    const Tag* t = TagValueAt(tag);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

// Adds the roots in a fixed order: the object, the tool, then the work UCS and the options, with
// optionsBeforeUcs choosing which of these two comes first. The rows from source are set up last,
// after the roots. A missing UCS, options tree or source is skipped; tool must exist, as it is a
// reference.
void BoolObj::IniPanelRoots(ObjPanel* panel, HCell& tool, bool optionsBeforeUcs, ObjPanel* source)
{
    if (!panel) return;
    panel->AddTagsRootPath(*this, true);
    panel->AddTagsRootPath(tool, true);
    if (optionsBeforeUcs && g_opt.Obj()) panel->AddTagsRootPath(*g_opt.Obj(), false);
    const Tag* ucs = tool.TagValueAt(CsTool::kWorkUcs);
    if (HCell* u = ucs ? dynamic_cast<HCell*>(ucs->Value()) : nullptr) panel->AddTagsRootPath(*u, true);
    if (!optionsBeforeUcs && g_opt.Obj()) panel->AddTagsRootPath(*g_opt.Obj(), false);
    if (source) panel->Ini(*source);
}

// Null when the tag is missing or holds another type of tool, so one call tests both.
NetTool* BoolObj::NetToolAt(int tag) const
{
    const Tag* t = TagValueAt(tag);
    return t ? dynamic_cast<NetTool*>(t->Value()) : nullptr;
}
