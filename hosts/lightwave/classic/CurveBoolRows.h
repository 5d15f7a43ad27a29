// The curve boolean rows the curve tools' forms share ("Boolean Geometry", "Boolean Mode",
// "Polygon", the freeze error) over the options tree's primitive options and a tool's area.
#pragma once

#include "core/cell/values/ValueCells.h"
#include "core/options/Opt.h"
#include "core/tools/CsArea.h"
#include "core/tools/CsTool.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"

namespace curve_bool_rows {

// The target's cell while the input holds both curves and polygons (the options brought into line
// with the input first); null otherwise.
inline int* Geometry(AutoBool_cur& autoBool, GObj* gobj)
{
    return gobj ? autoBool.Refresh_curpol_mode(*gobj) : nullptr;
}
// The target folded into its two choices and stored, then the buttons refreshed.
inline bool SetGeometry(AutoBool_cur& autoBool, int v)
{
    int folded = 0;
    if (!LwFrame::FoldChoice(v, 2, folded) || !form_cells::StoreDirt(PrimOptTag(PrimOpt::kCurPolBoolean), folded))
        return false;
    autoBool.RefreshButtons();
    return true;
}
// The kind folded into its five choices; polygons know no cut, so with them it goes modulo 4:
// the folded kind, or with typedModulo the value as typed (the Line form's rule).
inline bool SetMode(int v, bool typedModulo = false)
{
    Tag* t = PrimOptTag(PrimOpt::kCurBoolean);
    int folded = 0;
    if (!LwFrame::FoldChoice(v, 5, folded) || !form_cells::StoreDirt(t, folded)) return false;
    const int m = typedModulo ? v : folded;
    if (LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0) == AutoBool_cur::kPolygons)
        form_cells::StoreDirt(t, ((m % 4) + 4) % 4);
    return true;
}
// The option the tool's area links "Pol" to while the area is enabled; null otherwise.
inline Tag* PolygonLink(const CsTool* tool)
{
    const CsArea* area = tool ? tool->AreaP() : nullptr;
    const Tag* enabled = area ? area->TagValueAt(CsArea::kEnabled) : nullptr;
    if (!enabled || enabled->Int() == 0) return nullptr;
    return PrimOptTag(PrimOpt::kCurUcsPol);
}
inline bool SetPolygon(CsTool& tool, int v)
{
    if (!form_cells::StoreDirt(PolygonLink(&tool), v != 0 ? 1 : 0)) return false;
    tool.Dirty();
    return true;
}
// The freeze error raised to a tenth of the pixel size first, its cell; null without one.
inline double* FreezeErr()
{
    Opt* opt = g_opt.Obj();
    if (!opt) return nullptr;
    opt->FreezeErrFix(LwFrame::PixelSize());
    return form_cells::DblOf(opt->TagValueAt(Opt::kFreezeErr));
}
// v stored (a value that is not finite refused), then raised the same way.
inline bool SetFreezeErr(double v)
{
    Opt* opt = g_opt.Obj();
    if (!opt || !form_cells::StoreDblDirt(opt->TagValueAt(Opt::kFreezeErr), v)) return false;
    opt->FreezeErrFix(LwFrame::PixelSize());
    return true;
}

}  // namespace curve_bool_rows
