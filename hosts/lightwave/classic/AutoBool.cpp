// The boolean buttons of the classic drawing tools.
#include "hosts/lightwave/classic/AutoBool.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/mesh/CVolumes.h"
#include "core/options/Opt.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsArea.h"
#include "core/tools/CsTool.h"

namespace {
// The UCS is on while "Opt.SnapData.Mode" is not 0.
bool UcsOn()
{
    // A missing option tree, a snap item of another type and a missing mode tag are all read as
    // the UCS being off.
    const Opt* opt = g_opt.Obj();
    const SnapOpt* s = opt ? dynamic_cast<const SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    const Tag* t = s ? s->TagValueAt(SnapOpt::kMode) : nullptr;
    return t && t->Int() != 0;
}

// The tag's integer written with the tag marked dirty first.
void SetDirt(const SSlave<Tag>& tag, int v)
{
    // IntDirt hands out the cell for writing and gives null when the tag has no integer to write.
    // An empty handle or such a tag leaves the option as it was, without any report.
    if (Tag* t = tag.Obj())
        if (int* cell = t->IntDirt()) *cell = v;
}

// The fallback stands for an empty handle only, so each caller picks a value that leads to the
// outcome it wants for a missing tag.
int ValueOf(const SSlave<Tag>& tag, int fallback)
{
    const Tag* t = tag.Obj();
    return t ? t->Int() : fallback;
}

void Show(const SSlave<UcsBut>& b, bool shown)
{
    if (UcsBut* u = b.Obj()) u->m_shown = shown;
}

SSlave<UcsBut> AddButton(BTool* tool, int row, int value, const char* text, Tag& mode)
{
    // The rows and columns are the tool button grid's (row first).
    return tool ? tool->AddBToolButton(row, 1, BUTSIZE_25, BUTTYPE_CHOICE, value, LWMakeStringOld(text), mode)
                : SSlave<UcsBut>();
}

// False also when the tool has no area, so callers treat a missing area like a polygon switch that
// is off.
bool PolValue(const CsTool* tool)
{
    const CsArea* area = tool ? tool->AreaP() : nullptr;
    return area && area->IsPolVal();
}
}  // namespace

bool AutoBoolHasCurves(const GObj& gobj) { return gobj.m_curs.curs.Count() > 0; }

bool AutoBoolHasPolygons(const GObj& gobj)
{
    // The volumes are built separately from the polygon set and may be absent. Polygons not yet
    // gathered into volumes therefore do not count here.
    if (!gobj.m_volumes) return false;
    long count = 0;
    for (int v = 0; v < gobj.m_volumes->objs.Count(); ++v)
        if (const Polys* p = gobj.m_volumes->objs[v]) count += p->pols.Count();
    return count != 0;
}

// The record keeps handles to the tags and a plain pointer to the tool, so the tool must outlive
// the use of this struct. A null tool leaves the button handles empty, and the refresh methods
// skip empty handles.
void AutoBool_cur::Initialize(CsTool* t, GObj*, Tag& geometryTag, Tag& modeTag, Tag& polygon)
{
    geometry = static_cast<const Tag*>(&geometryTag);
    mode = static_cast<const Tag*>(&modeTag);
    off = AddButton(t, 1, kOff, "OFF", modeTag);
    // ADD and SLC share row 2 and value 1, so they are one choice under two captions.
    // RefreshButtons shows one of them at a time: ADD for curves, SLC for polygons.
    add = AddButton(t, 2, kAdd, "ADD", modeTag);
    slc = AddButton(t, 2, kAdd, "SLC", modeTag);
    sub = AddButton(t, 3, kSub, "SUB", modeTag);
    inter = AddButton(t, 4, kInt, "INT", modeTag);
    cut = AddButton(t, 5, kCut, "CUT", modeTag);
    tool = t;
    if (CsArea* area = t ? t->AreaP() : nullptr) {
        if (Tag* enabled = area->TagValueAt(CsArea::kEnabled))
            if (int* e = enabled->IntDirt()) *e = 1;
        area->SetPol(polygon);
    }
}

// The geometry is settled first because the limits on the mode depend on it. Run this before
// RefreshButtons, which reads both nothing and the geometry left here.
int* AutoBool_cur::Refresh_curpol_mode(GObj& gobj)
{
    nothing = false;
    const bool curves = AutoBoolHasCurves(gobj);
    const bool polygons = AutoBoolHasPolygons(gobj);
    // With both kinds selected no branch applies and the stored geometry stays, which is the case
    // where the caller gets a pointer to let the user choose.
    if (polygons && !curves) SetDirt(geometry, kPolygons);
    else if (curves && !polygons) SetDirt(geometry, kCurves);
    else if (!curves && !polygons) nothing = true;
    const int m = ValueOf(mode, kOff);
    // Curves allow every mode, so only the polygon geometry is limited. With the UCS on and the
    // area's polygon switch on, a stored 3 (INT) is at least kSub and becomes OFF. With the switch
    // off the limit is kCut, so 3 stays and 4 (CUT) becomes OFF. With the UCS off, 2, 3 and 4 all
    // fall back to ADD.
    if (ValueOf(geometry, kCurves) == kPolygons) {
        if (UcsOn()) {
            if (m >= (PolValue(tool) ? kSub : kCut)) SetDirt(mode, kOff);
        } else if (m >= kSub) {
            SetDirt(mode, kAdd);
        }
    }
    // This comes after the geometry rules so that an empty selection ends in OFF whatever mode
    // they left.
    if (nothing) SetDirt(mode, kOff);
    Tag* g = geometry.Obj();
    return curves && polygons && g ? g->IntM() : nullptr;
}

void AutoBool_cur::RefreshButtons()
{
    if (nothing) {
        for (int i = 0; i < kButtons; ++i)
            if (UcsBut* b = Button(i)) b->m_shown = false;
        return;
    }
    // The fallback -1 matches neither geometry, so with an empty handle the buttons keep their
    // earlier visibility.
    const int g = ValueOf(geometry, -1);
    if (g == kPolygons) {
        Show(off, true);
        Show(slc, true);
        Show(add, false);
        Show(cut, false);
        // A missing tool or UCS leaves this false. PAXIS_NZ is the upper bound of the axis codes
        // accepted as a principal direction, within the tolerance kPAxisTol.
        bool principal = false;
        if (const Ucs* ucs = tool ? tool->WorkUcsC() : nullptr)
            principal = ucs->CSysC().RecognizePAxis(CsTool::kPAxisTol) <= PAXIS_NZ;
        const bool boolean = (!PolValue(tool) && UcsOn()) || principal;
        Show(sub, boolean);
        Show(inter, boolean);
    } else if (g == kCurves) {
        Show(off, true);
        Show(add, true);
        Show(sub, true);
        Show(inter, true);
        Show(cut, true);
        Show(slc, false);
    }
}

UcsBut* AutoBool_cur::Button(int i) const
{
    // The order is that of the handles' declaration, and the array size is tied to kButtons: a new
    // button needs a place here and a higher count, or the loops that hide buttons will miss it.
    // An index out of range gives null.
    const SSlave<UcsBut>* all[kButtons] = {&off, &add, &slc, &sub, &inter, &cut};
    return i >= 0 && i < kButtons ? all[i]->Obj() : nullptr;
}

// The depth is kept as a handle, not as a number, so that each refresh sees the current value. The
// caller must link it to the depth tag before this call, since the handle is copied as it is.
void AutoBool_pol::_Initialize(BTool* tool, Tag& modeTag, SSlave<Tag>& depthTag)
{
    mode = static_cast<const Tag*>(&modeTag);
    depth = depthTag;
    off = AddButton(tool, 1, AutoBool_cur::kOff, "OFF", modeTag);
    add = AddButton(tool, 2, AutoBool_cur::kAdd, "ADD", modeTag);
    slc = AddButton(tool, 2, AutoBool_cur::kAdd, "SLC", modeTag);
    sub = AddButton(tool, 3, AutoBool_cur::kSub, "SUB", modeTag);
    inter = AddButton(tool, 4, AutoBool_cur::kInt, "INT", modeTag);
}

void AutoBool_pol::RefreshButtons(GObj* gobj, bool polygons)
{
    // A null gobj counts as nothing selected. That case also resets the mode to OFF, whereas a
    // selection in NURBS output just hides the buttons and keeps the stored mode for the return to
    // polygons.
    const bool selected = gobj && (AutoBoolHasCurves(*gobj) || AutoBoolHasPolygons(*gobj));
    if (!selected || !polygons) {
        if (!selected) SetDirt(mode, AutoBool_cur::kOff);
        for (int i = 0; i < kButtons; ++i)
            if (UcsBut* b = Button(i)) b->m_shown = false;
        return;
    }
    // The depth cell may hold a double or an integer, and exactly 0 counts as flat, so 0.001 still
    // shows ADD. An empty handle or a cell of another type counts as having depth.
    bool flat = false;
    if (const Tag* t = depth.Obj()) {
        const Cell* v = t->Value();
        if (const DblCell* d = dynamic_cast<const DblCell*>(v)) flat = d->Value() == 0.0;
        else if (const IntCell* n = dynamic_cast<const IntCell*>(v)) flat = n->Int() == 0;
    }
    Show(add, !flat);
    Show(slc, flat);
    Show(off, true);
    Show(sub, true);
    Show(inter, true);
}

UcsBut* AutoBool_pol::Button(int i) const
{
    const SSlave<UcsBut>* all[kButtons] = {&off, &add, &slc, &sub, &inter};
    return i >= 0 && i < kButtons ? all[i]->Obj() : nullptr;
}
