// The angle measuring tool's form: the sketch colour, the tool's angle and the permanent
// dimension switch.
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_AngleTool.h"

namespace {
// Connects three form rows to the angle tool: the sketch colour and the dimension switch live in
// the options, the angle in a tag of the tool itself. GetAngle hands out addresses of the live
// values and SetAngle checks an entry, stores it and ends in LwFrame::Accepted with the record's
// test and dirty words. A refused entry returns 0 before anything is stored.
st_AngleData* Rec(void* inst) { return static_cast<st_AngleData*>(inst); }
// Null when the tool, the tag or a double value in it is missing, so callers need just one test
// before they use the angle.
DblCell* ToolAngleCell(const st_AngleData& d)
{
    Tag* t = d.tool ? d.tool->TagValueAt(AngleTool::kAngle) : nullptr;
    return t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
}
}  // namespace

void* GetAngle(void* inst, std::uint32_t id)
{
    st_AngleData* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    switch (id) {
        case kAngleSketchColor:
            return &o->measureSketchColor;
        case kAngleAngle: {
            DblCell* c = ToolAngleCell(*d);
            return c ? &c->ValueM() : nullptr;
        }
        case kAnglePermanent:
            return &o->anglePermanentDimension;
        default:
            return nullptr;
    }
}

int SetAngle(void* inst, std::uint32_t id, void* value)
{
    st_AngleData* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int iv = *static_cast<const int*>(value);
    switch (id) {
        case kAngleSketchColor:
            // -1 is none; anything outside the colour table is refused.
            if (iv < -1 || iv >= kSketchColorCount) return 0;
            o->measureSketchColor = iv;
            // The colour is written to the options file at once; the angle and the dimension
            // switch are not saved here.
            SaveOptions(options, g_opt);
            break;
        case kAngleAngle: {
            const double a = *static_cast<const double*>(value);
            DblCell* c = ToolAngleCell(*d);
            // Both tests come before the tag is dirtied, so a refused angle changes nothing. A
            // cell that was found also proves that d->tool and its angle tag exist, which the next
            // line depends on.
            if (!c || !LwFrame::Storable(a)) return 0;
            d->tool->TagValueAt(AngleTool::kAngle)->DirtyRecur();
            c->ValueM() = a;
            break;
        }
        case kAnglePermanent:
            // Any nonzero entry is kept as 1, so the option holds just 0 or 1.
            o->anglePermanentDimension = iv != 0 ? 1 : 0;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

LwXPanel* PanelAngle(void* inst)
{
    st_AngleData* d = Rec(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kAngleSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kAngleAngle, "Angle", "angle", "angle"},
        {kAnglePermanent, "permanent dimension", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<3> tables(kRows);
    static const LwXPanelHint hints[] = {kLwXpStringList,
                                         kAngleSketchColor,
                                         LwFrame::HintWord(sketchCOLORname),
                                         0,
                                         kLwXpDivider,
                                         kAngleSketchColor,
                                         0,
                                         kLwXpDivider,
                                         kAngleAngle,
                                         0,
                                         0};
    // Static, so the function table's pointer is kept from one opening of the form to the next.
    static LwXPanelFuncs* funcs = nullptr;
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetAngle, &SetAngle, hints, d, &funcs);
}
