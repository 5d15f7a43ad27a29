// PickObj: the parent's frame, the parent suggestion and the picked objects' shared panel roots.
#include "core/objects/host/PickObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Wrap.h"

// Places objects built on picked geometry in their parent's frame and decides which parent
// candidates they accept. The options' auto-parent cell supplies the mode: CalcSuggestSelMethod
// reads it, and IsSuggestValid filters candidates by it. Subclasses use IniPickPanel for their
// panel roots and read their own tags by position through DoubleAt and IntAt.
static_assert(PickObj::kShortKey == 0xe54921edc40d0d4bull && PickObj::kBaseShortKey == GObj::kShortKey);

namespace {

HCell* AutoParentCell()
{
    const Tag* t = g_opt.Obj() ? g_opt->TagValueAt(Opt::kPickAutoParent) : nullptr;
    return t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
}

}  // namespace

// The call is qualified, so only GObj's two tags are made here; subclasses append theirs after
// them.
PickObj::PickObj() { GObj::AllocTags(); }

PickObj::PickObj(Elements& elements) : kaldo_variant::ObjectHostLayer(elements) { GObj::AllocTags(); }

bool PickObj::CalcObjCSys(CSys<double>& cs)
{
    cs = ParentCSys();
    return true;
}

int PickObj::CalcSuggestSelMethod() const
{
    const HCell* cell = AutoParentCell();
    const Tag* mode = cell ? cell->TagValueAt(AutoParentOpt::kMode) : nullptr;
    return mode ? mode->Int() : 0;
}

bool PickObj::IsSuggestValid(SSlave<Wrap>& candidate) const
{
    if (CalcSuggestSelMethod() == 0) return true;
    const Wrap* w = candidate.Obj();
    return w && w->m_kind != Wrap::kKindNone;
}

void PickObj::IniPickPanel(ObjPanel* panel, ObjPanel* source)
{
    if (!panel) return;
    panel->AddTagsRootPath(*this, true);
    if (HCell* autoParent = AutoParentCell()) panel->AddTagsRootPath(*autoParent, true);
    if (g_opt.Obj()) panel->AddTagsRootPath(*g_opt.Obj(), false);
    if (source) panel->Ini(*source);
}

// A tag whose value is not a DblCell gives 0 just as a missing one does, so a wrong position does
// not show up as an error.
double PickObj::DoubleAt(int position) const
{
    const Tag* t = TagValueAt(position);
    const DblCell* d = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return d ? d->Value() : 0.0;
}

int PickObj::IntAt(int position) const
{
    const Tag* t = TagValueAt(position);
    return t ? t->Int() : 0;
}
