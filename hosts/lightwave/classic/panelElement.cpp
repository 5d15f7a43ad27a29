// The element tool's form: "Shape Instances", the library browser (thumbnails, shape, folder,
// preview rows) and the start and end points in work-plane coordinates.
#include "core/foundation/Language.h"
#include "hosts/lightwave/classic/LibraryRows.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_ElementTool.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Ties the element tool's record to a host form. PanelElement remembers the record and points the
// shared glv state at its library, which the thumbnail and pop-up callbacks named in the hints
// depend on. GetElement and SetElement then move values between the rows and three stores: the
// options, the library and the tool's two handles, whose positions are converted between
// work-plane and LightWave coordinates on the way. ReleaseElementForm undoes the shared part, but
// only for the record whose form was opened last.
LwXPanelFuncs* xpanfElement = nullptr;

namespace {
using D = st_ElementData;

// The record of the open form.
D* g_element = nullptr;

// A handle's position in work-plane coordinates (null without the handle or a conversion).
void* UcsOf(const VectorTool& tool, const Hnd* h)
{
    // The address of x stands for the three coordinates in a row. The const is cast away because a
    // getter has to return a plain void pointer.
    return h ? const_cast<double*>(tool.ConvHndPosLWtoUCS(&h->m_pos.x)) : nullptr;
}
}  // namespace

// Works without a tool for the option and library rows; only the two point rows need one and
// answer null without it.
void* GetElement(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    switch (id) {
        case kElemShapeInstances:
            return &o->shapeInstances;
        case kElemShape:
            return library_rows::Shape(d->library);
        case kElemLibrary:
            return library_rows::Folder(d->library);
        case kElemPreviewRows:
            return library_rows::Rows(d->library);
        case kElemStart:
            return d->tool ? UcsOf(*d->tool, d->tool->m_pivotHnd.Obj()) : nullptr;
        case kElemEnd:
            return d->tool ? UcsOf(*d->tool, d->tool->m_dirHnd.Obj()) : nullptr;
        default:
            return nullptr;
    }
}

// Mirrors the getter: a missing tool does not stop the library and option rows from being set.
int SetElement(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    switch (id) {
        case kElemStart:
        case kElemEnd: {
            const double* v = static_cast<const double*>(value);
            // Stays null without a tool, with numbers Storable3 refuses, or when the conversion
            // gives nothing; then neither handle moves.
            const double* p = d->tool && LwFrame::Storable3(v) ? d->tool->ConvHndPosUCStoLW(v) : nullptr;
            if (p) {
                // Copied out first, so the handle change works from its own values and not from
                // the converter's pointer.
                const Vec3<double> at(p[0], p[1], p[2]);
                // The start is the pivot handle and the end is the direction handle, the same
                // pairing as in GetElement.
                if (id == kElemStart) d->tool->ChangePivotHnd(at);
                else d->tool->ChangeDirHnd(at);
            }
            break;
        }
        // The drawn control has no value to store, but without this case it would fall to the
        // default and be declined.
        case kElemThumbnail:
            break;
        case kElemShape:
            if (!library_rows::SetShape(d->library, *static_cast<int*>(value))) return 0;
            break;
        case kElemLibrary:
            if (!library_rows::SetFolder(d->library, *static_cast<int*>(value))) return 0;
            break;
        case kElemPreviewRows: {
            int v = *static_cast<int*>(value);
            if (!library_rows::SetRows(d->library, v)) return 0;
            break;
        }
        case kElemShapeInstances: {
            // The option takes this local, not the raw input; 0 is the first list entry,
            // "polygons".
            int folded = 0;
            LwFrame::FoldChoice(*static_cast<int*>(value), 2, folded);
            o->shapeInstances = folded;
            break;
        }
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Has to be given the record that is closing, since the shared pointers may by then belong to
// another one.
void ReleaseElementForm(st_ElementData* d)
{
    if (!d) return;
    // Done for any record, whether or not it still owns the shared pointers.
    glvRelease(d->library);
    // If A's form was opened and then B's, g_element is B, and releasing A must not take away the
    // pointers B's form is using.
    if (g_element == d) {
        g_element = nullptr;
        // Compared before xpanfElement is cleared, since the old value is needed. A table that
        // another tool's form has put into glv is left alone.
        if (glv.xpanf == xpanfElement) glv.xpanf = nullptr;
        xpanfElement = nullptr;
    }
}

LwXPanel* PanelElement(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kElemShapeInstances, "Shape Instances", "iChoice", "integer"},
        {kElemThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kElemShape, "Shape", "iPopChoice", "integer"},
        {kElemLibrary, "Library", "iPopChoice", "integer"},
        {kElemPreviewRows, "preview rows", "integer", "integer"},
        {kElemStart, "Start Point", "distance3", "distance3"},
        {kElemEnd, "End Point", "distance3", "distance3"},
    };
    static const LwFrame::FormTables<7> tables(kRows);
    // The choice list is translated again at every call.
    static const char* choices[3] = {};
    choices[0] = LWMakeString("polygons");
    choices[1] = LWMakeString("instances");
    // Shape and Library take a count and a name callback in place of a fixed string list, so what
    // they offer depends on the library glv points at.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kElemShapeInstances,
                                  LwFrame::HintWord(choices),
                                  0,
                                  kLwXpDrawFunc,
                                  kElemThumbnail,
                                  LwFrame::HintWord(&DrawFunc_libthumb_F),
                                  kLwXpZoomFunc,
                                  kElemThumbnail,
                                  LwFrame::HintWord(&ZoomFunc_libthumb_F),
                                  0,
                                  kLwXpDrawnStyle,
                                  kElemThumbnail,
                                  0,
                                  0xFFFFFFFF80000008ull,
                                  kLwXpPopFuncs,
                                  kElemShape,
                                  LwFrame::HintWord(&PopCnt_preset_F),
                                  LwFrame::HintWord(&PopFnc_preset_F),
                                  kLwXpPopFuncs,
                                  kElemLibrary,
                                  LwFrame::HintWord(&PopCnt_dir_F),
                                  LwFrame::HintWord(&PopFnc_dir_F),
                                  kLwXpDivider,
                                  kElemPreviewRows,
                                  kElemShapeInstances,
                                  0,
                                  0};
    // The library callbacks read glv while the form exists: set before it is made.
    g_element = d;
    // Fetched from the host here because glv needs the table before CreateForm, which is given the
    // same variable, has run.
    xpanfElement = static_cast<LwXPanelFuncs*>(globalm(kLwXPanelName, 0));
    glv.xpanf = xpanfElement;
    glv.lib = d->library;
    // This form has one library; the second library, the preset library and the parameter object
    // are cleared in case another form sharing glv left them set.
    glv.lib2 = nullptr;
    glv.presetLib = nullptr;
    glv.paramObj = nullptr;
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetElement, &SetElement, hints, d, &xpanfElement);
}
