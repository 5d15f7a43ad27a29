// The options form: a modal command form whose values the host keeps; confirmed values are
// bounded and stored in the options record and tree.
#include "hosts/lightwave/classic/panelKALDOOptions.h"

#include <cstdio>
#include <cstring>

#include "core/cell/requests/MessageCell.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"
#include "standins/lightwave/LwServices.h"

#ifndef KALDO_LW_HELP_URL
#define KALDO_LW_HELP_URL ""
#endif
#ifndef KALDO_LW_OWNER_LINE
#define KALDO_LW_OWNER_LINE ""
#endif

// Runs a modal form whose values live in the form itself until it is confirmed. Paneloptions
// builds the form, SetOptionsPanel fills it from the options record, the option tree and the units
// cell, and Confirmed reads it back, bounds the values and stores them. The small helpers share
// one form pointer and one function table, and do nothing or give a fallback when either is
// absent. The Default Settings button works differently: it writes to the stores at once and then
// fills the form again.
const char* LwHelpAddress() { return KALDO_LW_HELP_URL; }
const char* LwOwnerLine() { return KALDO_LW_OWNER_LINE; }

namespace {

LwXPanelFuncs* xpanfoptions = nullptr;
LwXPanel* paneloptions = nullptr;

// These ids tie the rows, the hints and the reads and writes of the form together, so a control
// must use the same one in all of them.
enum : std::uint32_t {
    kAbout = 0x8000,
    kHelp = 0x8001,
    kVersion = 0x8002,
    kPresetPath = 0x8007,
    kUnitSystem = 0x8009,
    kDigits = 0x8010,
    kSnapComment = 0x8011,
    kThreshold = 0x8012,
    kDivisions = 0x8013,
    kDefaults = 0x8014,
};
constexpr int kUnitSystems = 13;
// The preset path must be shorter than this.
constexpr std::size_t kPathLimit = 260;
const char kVersionText[] = "5.51";

// Null when there is no units cell, so both users below test the result.
Tag* UnitsTag(const char* name)
{
    UnitsData* u = LwFrame::UnitsCell();
    return u ? u->TagValueAt(u->FindTag(name)) : nullptr;
}
// A missing tag reads as 0, the same as a stored 0.
int UnitsValue(const char* name)
{
    const Tag* t = UnitsTag(name);
    return t ? t->Int() : 0;
}
void SetUnitsValue(const char* name, int v)
{
    // The value is written through the cell that IntDirt gives; when it gives none, the write is
    // dropped without a message.
    if (Tag* t = UnitsTag(name))
        if (int* cell = t->IntDirt()) *cell = v;
}

void FormSet(std::uint32_t cid, const void* value)
{
    if (xpanfoptions && xpanfoptions->formSet && paneloptions) xpanfoptions->formSet(paneloptions, cid, value);
}
void FormSetInt(std::uint32_t cid, int v) { FormSet(cid, &v); }
// The fallback covers both an absent form and a control that gives no value, so callers always get
// a usable number.
int FormInt(std::uint32_t cid, int fallback)
{
    if (!xpanfoptions || !xpanfoptions->formGet || !paneloptions) return fallback;
    const int* v = static_cast<const int*>(xpanfoptions->formGet(paneloptions, cid));
    return v ? *v : fallback;
}
const char* FormText(std::uint32_t cid)
{
    if (!xpanfoptions || !xpanfoptions->formGet || !paneloptions) return nullptr;
    return static_cast<const char*>(xpanfoptions->formGet(paneloptions, cid));
}

void Error(const char* text)
{
    if (SysIO* io = sys.ObjDefer()) io->MessageError(LWMakeString(text), nullptr);
}

// The preset path into the record and the tree through their bounded setters; a path of the
// limit or longer empties both.
void TakePresetPath(const char* path)
{
    OPTIONS* o = options.Obj();
    Opt* opt = g_opt.Obj();
    // A path of 259 characters passes and one of 260 does not. A missing path is treated like one
    // that is too long. The empty text then goes on to both setters, so record and tree still
    // receive the same path.
    if (!path || std::strlen(path) >= kPathLimit) {
        Error("Preset path too long!");
        path = "";
    }
    if (o) o->SetLibraryFolder(path);
    if (opt) opt->SetPresetPath(path);
}

// Reads the controls, so it must run while the form still exists.
void Confirmed()
{
    OPTIONS* o = options.Obj();
    TakePresetPath(FormText(kPresetPath));
    int system = 0;
    LwFrame::FoldChoice(FormInt(kUnitSystem, 0), kUnitSystems, system);
    SetUnitsValue("System", system);
    const int digits = FormInt(kDigits, 0);
    // Bounded to 0 through 9: 12 becomes 9 and -1 becomes 0.
    SetUnitsValue("Digits", digits < 0 ? 0 : (digits > 9 ? 9 : digits));
    // The path and the units do not need the options record, which is why they are handled before
    // this test.
    if (!o) return;
    // The current value is the fallback, so a control that gives nothing leaves the setting as it
    // was.
    o->snapOptions.snapComment = FormInt(kSnapComment, o->snapOptions.snapComment);
    int threshold = FormInt(kThreshold, 1);
    if (threshold < 1) threshold = 1;
    FormSetInt(kThreshold, threshold);
    int divisions = FormInt(kDivisions, 1);
    if (divisions < 1) divisions = 1;
    FormSetInt(kDivisions, divisions);
    o->nurbsDivisions = divisions;
    // The record holds 1 to 30 pixels: an entry of 45 is stored as 30, and one of 0 has already
    // become 1 above.
    o->snapOptions.snapThresholdPix = threshold > 30 ? 30 : threshold;
}

}  // namespace

// Serves both the first filling of the form and the refill after the defaults are loaded, so it
// must read from the stores alone.
void SetOptionsPanel()
{
    char version[256];
    std::snprintf(version, sizeof version, "%s", kVersionText);
    FormSet(kVersion, version);
    const OPTIONS* o = options.Obj();
    // A local copy keeps the text alive while it is handed to the form.
    const DynamicString<char> path = o ? o->LibraryFolder() : DynamicString<char>();
    FormSet(kPresetPath, path.Text() ? path.Text() : "");
    FormSetInt(kUnitSystem, UnitsValue("System"));
    FormSetInt(kDigits, UnitsValue("Digits"));
    if (!o) return;
    FormSetInt(kSnapComment, o->snapOptions.snapComment);
    FormSetInt(kThreshold, o->snapOptions.snapThresholdPix);
    FormSetInt(kDivisions, o->nurbsDivisions);
}

void BtnAboutFunc(LwXPanel*, std::uint32_t)
{
    const auto* m = static_cast<const LwMessageFuncs*>(globalm(kLwMessageFuncsName, 0));
    if (!m || !m->okCancel) return;
    const char* owner = LwOwnerLine();
    // The second line is passed as null, not as empty text, when there is no owner line.
    m->okCancel(LWMakeString("About KALDO."), kVersionText, owner[0] != '\0' ? owner : nullptr);
}

void BtnHelpFunc(LwXPanel*, std::uint32_t)
{
    if (LwHelpAddress()[0] != '\0') Web::OpenWebPage(LwHelpAddress());
}

// Takes effect at once, not on confirmation: cancelling the form afterwards does not bring the old
// settings back.
void BtnDefaultFunc(LwXPanel*, std::uint32_t)
{
    OPTIONS* o = options.Obj();
    Opt* opt = g_opt.Obj();
    if (o) o->SetLibraryFolder("");
    if (opt) opt->SetPresetPath("");
    if (o) o->DefaultOptions();
    if (opt) opt->Processing(Opt_SetDefaultOpt());
    if (SysIO* io = sys.ObjDefer()) io->MessageInfo(LWMakeString("Default (legacy) options loaded!"), nullptr);
    if (o) {
        // The form keeps these two at 1 or more, so defaults of zero or less are raised before
        // they are shown.
        if (o->snapOptions.snapThresholdPix <= 0) o->snapOptions.snapThresholdPix = 1;
        if (o->nurbsDivisions <= 0) o->nurbsDivisions = 1;
    }
    // Comes last, so that the form shows the new values; otherwise a confirmation would store the
    // old ones again.
    SetOptionsPanel();
}

int ChgFunc(LwXPanel* panel, std::uint32_t cid, std::uint32_t, int event)
{
    // Other controls, other events and other forms are ignored.
    if ((cid != kThreshold && cid != kDivisions) || (event != 1 && event != 2) || panel != paneloptions) return 0;
    const int v = FormInt(cid, 1);
    // Corrects the form alone: an entry of 0 shows as 1 at once, while the record waits for the
    // confirmation.
    FormSetInt(cid, v < 1 ? 1 : v);
    return 0;
}

int Paneloptions()
{
    // Plain locals are enough for these lists: the form is posted and destroyed before this
    // function returns.
    const char* units[] = {LWMakeString("SI"), LWMakeString("English"), nullptr};
    const char* comments[] = {LWMakeString("none"), LWMakeString("normal"), LWMakeString("full"), nullptr};
    static constexpr LwFrame::FormRow kRows[] = {
        {kAbout, "about", "vButton", "integer"},
        {kHelp, "online help", "vButton", "integer"},
        {kVersion, "", "sInfo", "sInfo"},
        {kPresetPath, "preset path", "sFileName", "string"},
        {kUnitSystem, "dimension unit", "iChoice", "integer"},
        {kDigits, "precision [digit]", "integer", "integer"},
        {kSnapComment, "snap comment", "iChoice", "integer"},
        {kThreshold, "snap threshold [pix]", "integer", "integer"},
        {kDivisions, "Nurbs Divisions", "integer", "integer"},
        {kDefaults, "Default Settings", "vButton", "integer"},
    };
    // Built once; the version's empty label is not translated.
    static const LwFrame::FormTables<10> tables = [] {
        LwFrame::FormTables<10> t(kRows);
        // Index 2 is the version row, so these two lines must follow it if the rows are reordered.
        t.ctl[2].label = "";
        t.cdata[2].name = "";
        return t;
    }();
    const char* title = LWMakeString("Choose preset directory.");
    const LwXPanelHint hints[] = {kLwXpFileReq,
                                  kPresetPath,
                                  2,
                                  LwFrame::HintWord(title),
                                  0,
                                  0,
                                  kLwXpStringList,
                                  kUnitSystem,
                                  LwFrame::HintWord(units),
                                  0,
                                  kLwXpStringList,
                                  kSnapComment,
                                  LwFrame::HintWord(comments),
                                  0,
                                  kLwXpButton,
                                  kAbout,
                                  LwFrame::HintWord(&BtnAboutFunc),
                                  kLwXpButton,
                                  kHelp,
                                  LwFrame::HintWord(&BtnHelpFunc),
                                  kLwXpButton,
                                  kDefaults,
                                  LwFrame::HintWord(&BtnDefaultFunc),
                                  kLwXpNotify,
                                  LwFrame::HintWord(&ChgFunc),
                                  kLwXpDivider,
                                  kVersion,
                                  kPresetPath,
                                  kDivisions,
                                  0,
                                  0};
    paneloptions = LwFrame::CreateCommandForm(tables.ctl, tables.cdata, hints, xpanfoptions);
    if (!paneloptions) return 0;
    // The form must hold the current values before it is posted, because a confirmation stores
    // every field, touched or not.
    SetOptionsPanel();
    const int posted = xpanfoptions->post ? xpanfoptions->post(paneloptions) : 0;
    // Stands between post and destroy, since the values can be read only from a living form.
    if (posted) Confirmed();
    if (xpanfoptions->destroy) xpanfoptions->destroy(paneloptions);
    return posted;
}
