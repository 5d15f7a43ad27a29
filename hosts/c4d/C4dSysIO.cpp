// C4dSysIO: the services through the host; StringDialog.
#include "hosts/c4d/C4dSysIO.h"

#include <cmath>
#include <new>

#include "core/foundation/Log.h"
#include "hosts/c4d/C4dLanguage.h"
#include "standins/c4d/C4dApi.h"

// Answers the core's requests for messages, files, names and units with the host's dialogs and
// data. The message boxes share HostMessage, and the three file methods share FileDialog,
// differing only in the mode they pass. The unit conversions all go through PlatfUnit, which asks
// the host anew on each call. For a name, GetStringDialog opens a StringDialog, whose Command
// stores the text that is read once Open returns.
SysIO* MakeC4dSysIO() { return new (std::nothrow) C4dSysIO(); }

namespace {

String HostMessage(const char* head, const char* text)
{
    return String(head ? head : "") + String("\n") + String(text ? text : "");
}

bool FileDialog(Path<char>& path, const char* title, FILESELECT mode)
{
    Filename name;
    if (!name.FileSelect(FILESELECTTYPE_ANYTHING, mode, String(title ? title : ""), String())) return false;
    const DynamicString<char> chosen = C4dToUtf8(name.GetString());
    path.SetString(chosen.Text());
    return chosen.Length() > 0;
}

}  // namespace

void C4dSysIO::MessageInfo(const char* head, const char* text) { MessageDialog(HostMessage(head, text)); }
void C4dSysIO::MessageWarning(const char* head, const char* text) { MessageDialog(HostMessage(head, text)); }
void C4dSysIO::MessageError(const char* head, const char* text) { MessageDialog(HostMessage(head, text)); }

int C4dSysIO::MessageOkCancel(const char* head, const char* text)
{
    return QuestionDialog(HostMessage(head, text)) == 1 ? 1 : 0;
}

DynamicString<char> C4dSysIO::GetStringDialog(const char* prompt)
{
    StringDialog dialog(prompt);
    // The dialog is modal, so Open returns after it has closed. Its answer is not needed: m_result
    // is filled only by Ok and otherwise stays empty.
    dialog.Open(-1, -1, 0, 0, false);
    return C4dToUtf8(dialog.Result());
}

bool C4dSysIO::OpenFileDialog(Path<char>& path, const char* title, e_FileFilter)
{
    return FileDialog(path, title, FILESELECT_LOAD);
}

bool C4dSysIO::SaveFileDialog(Path<char>& path, const char* title, e_FileFilter)
{
    return FileDialog(path, title, FILESELECT_SAVE);
}

bool C4dSysIO::SelectFolderDialog(Path<char>& path, const char* title)
{
    return FileDialog(path, title, FILESELECT_DIRECTORY);
}

ColorVec<float> C4dSysIO::ColorDialog(const ColorVec<float>&, const char*) { return ColorVec<float>(0, 0, 0, 0); }

double C4dSysIO::MetersPerUnit(int unit)
{
    switch (unit) {
        case DOCUMENT_UNIT_KM:
            return 1000.0;
        case DOCUMENT_UNIT_M:
            return 1.0;
        case DOCUMENT_UNIT_CM:
            return 0.01;
        case DOCUMENT_UNIT_MM:
            return 0.001;
        case DOCUMENT_UNIT_UM:
            return 0.000001;
        case DOCUMENT_UNIT_NM:
            return 0.000000001;
        case DOCUMENT_UNIT_MILE:
            return 1609.344;
        case DOCUMENT_UNIT_YARD:
            return 0.9144;
        case DOCUMENT_UNIT_FOOT:
            return 0.3048;
        case DOCUMENT_UNIT_INCH:
            return 0.0254;
        default:
            return 1.0;
    }
}

double C4dSysIO::PlatfUnit() const
{
    UnitScaleData* data = UnitScaleData::Alloc();
    // Without a record one host unit counts as one metre.
    if (!data) return 1.0;
    Float scale = 1.0;
    DOCUMENT_UNIT unit = DOCUMENT_UNIT_M;
    data->GetUnitScale(scale, unit);
    UnitScaleData::Free(data);
    // Written as !(scale > 0.0) to refuse zero and negative scales; a zero would otherwise become
    // the divisor in MetersToPlatf.
    if (!std::isfinite(scale) || !(scale > 0.0)) {
        LogPrintf<true>(nullptr, "Unit scale %g of the host refused, 1 taken!", scale);
        scale = 1.0;
    }
    // A scale of 1 in centimetres gives 0.01, so 250 host units are 2.5 metres. The check below
    // also catches a tiny scale whose product drops to 0.
    const double meters = scale * MetersPerUnit(unit);
    // A huge scale times a large unit must not become infinite either.
    return std::isfinite(meters) && meters > 0.0 ? meters : 1.0;
}

void C4dSysIO::PlatfToMeters(double& value) const { value *= PlatfUnit(); }

void C4dSysIO::PlatfToMeters(Vec3<double>& value) const
{
    // Fetched once, so all three components use the same factor and the host is asked a single
    // time.
    const double u = PlatfUnit();
    value.x *= u;
    value.y *= u;
    value.z *= u;
}

void C4dSysIO::MetersToPlatf(double& value) const { value /= PlatfUnit(); }

void C4dSysIO::MetersToPlatf(Vec3<double>& value) const
{
    // The reverse of PlatfToMeters: 2.5 metres at 0.01 give 250 units. The division is by a finite
    // number above 0, which PlatfUnit guarantees.
    const double u = PlatfUnit();
    value.x /= u;
    value.y /= u;
    value.z /= u;
}

bool C4dSysIO::PathToCurrentDLLDir(Path<char>& path)
{
    path.SetString(C4dToUtf8(GeGetPluginPath().GetString()).Text());
    return true;
}

// The conversion to double comes before the division; in integers 18057 / 1000 would lose the
// .057.
double C4dSysIO::PlatfVersion() { return double(GetC4DVersion()) / 1000.0; }

// ---- the name dialog ----
Bool StringDialog::CreateLayout()
{
    SetTitle(C4dText("Enter name"));
    GroupBegin(kGroup, BFH_SCALEFIT | BFV_SCALEFIT, 1, 0, String(), 0, 500, 0);
    AddStaticText(kPrompt, BFH_SCALEFIT, 0, 0, String(m_prompt ? m_prompt : ""), BORDER_NONE);
    AddEditText(m_editId, BFH_SCALEFIT, 0, 0);
    // Nested in the outer one-column group, so the two buttons share one row below the edit field.
    // Each GroupBegin needs its own GroupEnd.
    GroupBegin(kButtons, BFH_SCALEFIT | BFV_SCALEFIT, 2, 1, String(), 0);
    AddButton(kOk, BFH_SCALEFIT, 0, 0, C4dText("Ok"));
    AddButton(kCancel, BFH_SCALEFIT, 0, 0, C4dText("Cancel"));
    GroupEnd();
    GroupEnd();
    return true;
}

Bool StringDialog::Command(Int32 id, const BaseContainer&)
{
    if (id == kOk) GetString(m_editId, m_result);
    return true;
}
