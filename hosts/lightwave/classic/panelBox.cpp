// The Box tool's form: the output rows (colour, surface, geometry, polygon boolean), the primitive
// kind with the library browser, the rectangle's base mode, centre and size, the depth, the UV
// options and the dimension display.
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/BoxTool.h"
#include "hosts/lightwave/classic/CurveBoolRows.h"
#include "hosts/lightwave/classic/LibraryRows.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Connects the rows of the Box form to three stores: shared option cells and options, the cells of
// the rectangle tool itself, and the shape library of the tool record. GetBox returns a pointer to
// the live value, or null when the row does not apply in the current state. SetBox validates a
// value, writes it to the matching store, and ends in a common tail that reports the change and
// refreshes the form, since one edit can switch other rows on or off. PanelBox has to point the
// shared glv at the library before it creates the form, and ReleaseBoxForm undoes the link.
LwXPanel* panelBox = nullptr;

namespace {
using D = st_BoxData;
using namespace form_cells;

// GetBox returns the address of this buffer, so it must outlive the call. The next read of the
// centre overwrites it.
double g_centreOut[3] = {0.0, 0.0, 0.0};

// Does nothing before the form exists or after ReleaseBoxForm has cleared panelBox, so SetBox can
// call it without a check of its own.
void RefreshView()
{
    if (panelBox && glv.xpanf && glv.xpanf->viewRefresh) glv.xpanf->viewRefresh(panelBox);
}

// Zero is "polygons" in the geometry list of PanelBox. The polygon boolean and the UV rows have a
// value only in that state.
bool Polygons() { return LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) == 0; }
}  // namespace

// The pointers lead to live storage, except the centre, which is converted into a buffer first. A
// null answer is part of the normal flow: it marks a row whose governing choice is off.
void* GetBox(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o) return nullptr;
    RectTool& tool = *d->tool;
    const st_UV_OPTIONS& uv = o->primitiveUV;
    switch (id) {
        case kBoxSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kBoxSurface:
            return get_surfindex(get_active_surface_name());
        case kBoxGeometry:
            return IntOf(OptItemTag(Opt::kPolygonsNurbs));
        case kBoxBoolean:
            return Polygons() ? IntOf(BoolOptTag(BoolObjOpt::kBoolMode)) : nullptr;
        case kBoxReduce:
            // Mode 0 is "off" in the list of booleans, and without a boolean there is nothing to
            // reduce.
            return LineOptInt(BoolOptTag(BoolObjOpt::kBoolMode), 0) != 0 ? IntOf(BoolOptTag(BoolObjOpt::kReduce))
                                                                         : nullptr;
        case kBoxPrimitive:
            return IntOf(BoxOptTag(BoxObjOpt::kPrim));
        case kBoxFreezeErr:
            // Only the 2D library shape is frozen.
            return LineOptInt(BoxOptTag(BoxObjOpt::kPrim), 0) == 2 ? curve_bool_rows::FreezeErr() : nullptr;
        case kBoxShape:
            return library_rows::Shape(d->library);
        case kBoxLibrary:
            return library_rows::Folder(d->library);
        case kBoxPreviewRows:
            return library_rows::Rows(d->library);
        case kBoxBaseMode:
            return IntOf(tool.TagValueAt(RectTool::kMode));
        case kBoxCenter: {
            // The handle is held in LightWave coordinates while the row shows the user coordinate
            // system, so the position is converted here and SetBox converts it back.
            const Hnd* h = tool.PivotHnd();
            const double* p = h ? tool.ConvHndPosLWtoUCS(&h->m_pos.x) : nullptr;
            if (!p) return nullptr;
            for (int k = 0; k < 3; ++k) g_centreOut[k] = p[k];
            return g_centreOut;
        }
        case kBoxWidth:
        case kBoxHeight: {
            RectToolSize* size = tool.SizeP();
            return size ? DblOf(size->TagValueAt(id == kBoxWidth ? RectToolSize::kX : RectToolSize::kY)) : nullptr;
        }
        case kBoxDepthType:
            return IntOf(tool.TagValueAt(CsTool::kDepthType));
        case kBoxDepth:
            // Depth type 1 is "3D"; in "2D" the row has no value, though the number itself stays
            // stored.
            return LineOptInt(tool.TagValueAt(CsTool::kDepthType), 0) == 1 ? DblOf(tool.TagValueAt(RectTool::kSizeZ))
                                                                           : nullptr;
        case kBoxMakeUV:
            return Polygons() ? &o->primitiveUV.Active : nullptr;
        case kBoxRealWorld:
            return Polygons() && uv.Active ? &o->primitiveUV.RealWorld : nullptr;
        case kBoxSizeU:
            // The UV rows form a chain: polygons, then Active, then RealWorld, then the two sizes.
            // With Active on and RealWorld off, for example, "Real-World Size" has a value but "U
            // Size" and "V Size" do not.
            return Polygons() && uv.Active && uv.RealWorld ? &o->primitiveUV.SizeU : nullptr;
        case kBoxSizeV:
            return Polygons() && uv.Active && uv.RealWorld ? &o->primitiveUV.SizeV : nullptr;
        case kBoxShowDim:
            return IntOf(BoxOptTag(BoxObjOpt::kShowDim));
        default:
            return nullptr;
    }
}

// Refused input returns 0 from inside the switch, so it skips both Accepted and the refresh at the
// end. A case that breaks counts as an accepted edit.
int SetBox(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o || !value) return 0;
    RectTool& tool = *d->tool;
    st_UV_OPTIONS& uv = o->primitiveUV;
    // Two views of the same host value. Which one may be read depends on the row's data type, so a
    // case must dereference only the one that matches its entry in kRows.
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    int folded = 0;
    switch (id) {
        case kBoxSketchColor:
            // -1 is none; anything outside the colour table is refused.
            if (*iv < -1 || *iv >= kSketchColorCount || !StoreDirt(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            break;
        case kBoxSurface:
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            // The surface is kept by name, not by index, so a change in the order of the surface
            // list does not move the choice. GetBox looks the index up again from the name.
            set_active_surface_name(get_surfname(nullptr, *iv));
            break;
        case kBoxGeometry:
            // The order of the tests matters: folded holds a usable choice only after FoldChoice
            // has succeeded, and only then is it stored.
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !StoreDirt(OptItemTag(Opt::kPolygonsNurbs), folded)) return 0;
            break;
        case kBoxBoolean:
            // Folded into its four choices: the tool reads no other.
            if (!LwFrame::FoldChoice(*iv, 4, folded) || !StoreDirt(BoolOptTag(BoolObjOpt::kBoolMode), folded)) return 0;
            break;
        case kBoxReduce:
            if (!StoreDirt(BoolOptTag(BoolObjOpt::kReduce), *iv)) return 0;
            break;
        case kBoxPrimitive: {
            int* cell = IntOf(BoxOptTag(BoxObjOpt::kPrim));
            // Both tests come before the write, so a refused choice leaves the cell, the library
            // and the tool untouched.
            if (!cell || !LwFrame::FoldChoice(*iv, 4, folded)) return 0;
            *cell = folded;
            // The library follows the new kind before the tool refreshes, so that the tool does
            // not rebuild with the library still set for the previous kind. A record without a
            // library just skips this step.
            if (d->library) d->library->ChangeLibIndex_LOCK(folded, true);
            tool.Refresh();
            RefreshView();
            break;
        }
        case kBoxFreezeErr:
            if (!curve_bool_rows::SetFreezeErr(*dv)) return 0;
            break;
        // The thumbnail has no value to store, but the event still goes through Accepted and the
        // refresh like an edit.
        case kBoxThumbnail:
            break;
        case kBoxShape:
            if (!library_rows::SetShape(d->library, *iv)) return 0;
            break;
        case kBoxLibrary:
            if (!library_rows::SetFolder(d->library, *iv)) return 0;
            break;
        case kBoxPreviewRows:
            if (!library_rows::SetRows(d->library, *iv)) return 0;
            break;
        case kBoxBaseMode:
            tool.ChangeMode(*iv);
            break;
        case kBoxCenter: {
            // All three coordinates are checked before the conversion, so one bad component
            // refuses the whole point.
            if (!LwFrame::Storable3(dv)) return 0;
            const double* w = tool.ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            tool.DirtyRecur();
            tool.ToolCSysOriginModif(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kBoxWidth:
        case kBoxHeight:
            // The size object is tested here because the two setters below give no result to
            // check. The zero minimum for these rows is a form hint; this case does not clamp
            // negative values itself.
            if (!LwFrame::Storable(*dv) || !tool.SizeP()) return 0;
            if (id == kBoxWidth) tool.SetSizeXDirt(*dv);
            else tool.SetSizeYDirt(*dv);
            break;
        case kBoxDepthType:
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !StoreDirt(tool.TagValueAt(CsTool::kDepthType), folded))
                return 0;
            break;
        case kBoxDepth:
            // Stored in 2D too: the next switch to 3D uses it.
            if (!StoreDblDirt(tool.TagValueAt(RectTool::kSizeZ), *dv)) return 0;
            break;
        case kBoxMakeUV:
            uv.Active = *iv;
            break;
        case kBoxRealWorld:
            // Follows the same chain as GetBox: a row whose parent switch is off refuses the edit.
            if (!uv.Active) return 0;
            uv.RealWorld = *iv;
            break;
        case kBoxSizeU:
        case kBoxSizeV:
            if (!uv.Active || !uv.RealWorld || !LwFrame::Storable(*dv)) return 0;
            // A negative size becomes 0, also in the host's own value: -0.5 is written back as 0
            // before it is stored.
            if (*dv < 0) *dv = 0;
            (id == kBoxSizeU ? uv.SizeU : uv.SizeV) = *dv;
            break;
        case kBoxShowDim: {
            int* cell = IntOf(BoxOptTag(BoxObjOpt::kShowDim));
            if (!cell) return 0;
            *cell = *iv;
            break;
        }
        default:
            return 0;
    }
    // The answer is kept so that the form refreshes after the change has been reported and before
    // the host gets its result.
    const int answer = LwFrame::Accepted(&tool, d->test, d->dirty);
    RefreshView();
    return answer;
}

// Must run while the record's library pointer is still valid, since glvRelease is given that
// pointer. Clearing panelBox happens even for a null record and turns RefreshView into a no-op.
void ReleaseBoxForm(st_BoxData* d)
{
    if (d) glvRelease(d->library);
    panelBox = nullptr;
}

LwXPanel* PanelBox(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kBoxSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kBoxSurface, "Surface", "iPopChoice", "integer"},
        {kBoxGeometry, "Geometry Type", "iChoice", "integer"},
        {kBoxBoolean, "Polygon Boolean", "iChoice", "integer"},
        {kBoxReduce, "Reduce", "iBoolean", "integer"},
        {kBoxPrimitive, "Primitive", "iChoice", "integer"},
        {kBoxFreezeErr, "shape freeze error", "distance", "distance"},
        {kBoxThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kBoxShape, "Shape", "iPopChoice", "integer"},
        {kBoxLibrary, "Library", "iPopChoice", "integer"},
        {kBoxPreviewRows, "preview rows", "integer", "integer"},
        {kBoxBaseMode, "Base Mode", "iChoice", "integer"},
        {kBoxCenter, "Center", "distance3", "distance3"},
        {kBoxWidth, "Width", "distance", "distance"},
        {kBoxHeight, "Height", "distance", "distance"},
        {kBoxDepthType, "", "iChoice", "integer"},
        {kBoxDepth, "Depth", "distance", "distance"},
        {kBoxMakeUV, "Make UV Map", "iBoolean", "integer"},
        {kBoxRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kBoxSizeU, "U Size", "distance", "distance"},
        {kBoxSizeV, "V Size", "distance", "distance"},
        {kBoxShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    // The size is the number of rows above, so a new row needs both changed.
    static const LwFrame::FormTables<22> tables(kRows);
    static const char* baseMode[] = {LWMakeString("Center"), LWMakeString("Corner"), LWMakeString("Rotate"), nullptr};
    // Positions are the stored values: "Box" is 0, "Pyr" 1, "LIB2D" 2 and "LIB3D" 3. GetBox
    // compares with 2 to decide about the freeze error, so a new name belongs at the end.
    static const char* primitiveMode[] = {LWMakeString("Box"), LWMakeString("Pyr"), LWMakeString("LIB2D"),
                                          LWMakeString("LIB3D"), nullptr};
    static const char* dim2d3d[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    static const char* geometries[3] = {};
    // One element more than there are names; the last stays null and ends the list.
    static const char* booleans[5] = {};
    geometries[0] = LWMakeString("polygons");
    geometries[1] = LWMakeString("nurbs");
    const char* const kinds[] = {"off", "add", "sub", "int"};
    for (int k = 0; k < 4; ++k) booleans[k] = LWMakeString(kinds[k]);
    // The thumbnail and pop-ups read the tool's library.
    glv.lib = d->library;
    // glv is shared, so values left from an earlier use are cleared before this form reads it.
    glv.lib2 = nullptr;
    glv.presetLib = nullptr;
    const LwXPanelHint hints[] = {
        kLwXpStringList, kBoxGeometry, LwFrame::HintWord(geometries), 0, kLwXpStringList, kBoxSketchColor,
        LwFrame::HintWord(sketchCOLORname), 0, kLwXpStringList, kBoxBoolean, LwFrame::HintWord(booleans), 0,
        kLwXpStringList, kBoxPrimitive, LwFrame::HintWord(primitiveMode), 0, kLwXpStringList, kBoxBaseMode,
        LwFrame::HintWord(baseMode), 0, kLwXpStringList, kBoxDepthType, LwFrame::HintWord(dim2d3d), 0, kLwXpMin,
        kBoxWidth, 0, kLwXpMin, kBoxHeight, 0, kLwXpPopFuncs, kBoxSurface, LwFrame::HintWord(&get_surfcount),
        LwFrame::HintWord(&get_surfname), kLwXpDrawFunc, kBoxThumbnail, LwFrame::HintWord(&DrawFunc_libthumb_F),
        kLwXpZoomFunc, kBoxThumbnail, LwFrame::HintWord(&ZoomFunc_libthumb_F), 0, kLwXpDrawnStyle, kBoxThumbnail, 0,
        // The host reads the word as a sign-extended int.
        0xFFFFFFFF80000008ull, kLwXpPopFuncs, kBoxShape, LwFrame::HintWord(&PopCnt_preset_F),
        LwFrame::HintWord(&PopFnc_preset_F), kLwXpPopFuncs, kBoxLibrary, LwFrame::HintWord(&PopCnt_dir_F),
        LwFrame::HintWord(&PopFnc_dir_F), kLwXpDivider, kBoxPreviewRows, kBoxReduce, kBoxPrimitive, kBoxDepth,
        kBoxSizeV, 0, 0};
    // The function table goes into glv.xpanf, which is where RefreshView looks for it.
    panelBox = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetBox, &SetBox, hints, d, &glv.xpanf);
    return panelBox;
}
