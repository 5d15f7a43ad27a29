// LwSysIO: the system services over the host's messages, requesters, form panel, colour picker,
// folders and product word.
#include "hosts/lightwave/LwSysIO.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "core/foundation/Language.h"
#include "standins/lightwave/LwServices.h"

extern "C" {
// Constant initialisation makes these null before any dynamic initialiser runs; they stay null
// until FillLwSysIOTables.
constinit const char* pivotCorners[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
constinit const char* axisXYZ[4] = {nullptr, nullptr, nullptr, nullptr};
}

// The loops stop one short of each array, leaving the last entry null as the end mark.
void FillLwSysIOTables()
{
    const char* const corners[4] = {"Left-Bottom", "Right-Bottom", "Right-Top", "Left-Top"};
    for (int i = 0; i < 4; ++i) pivotCorners[i] = LWMakeString(corners[i]);
    const char* const axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) axisXYZ[i] = LWMakeString(axes[i]);
}

// Gives null instead of throwing when memory runs out, so the caller has to check the result.
SysIO* MakeLwSysIO() { return new (std::nothrow) LwSysIO(); }

namespace {
// May return null; the message methods test both the table and the entry they need, and drop the
// message if either is missing.
LwMessageFuncs* Messages() { return static_cast<LwMessageFuncs*>(globalm(kLwMessageFuncsName, 0)); }

// At most n - 1 bytes of text into buf, the last byte zeroed.
void CopyText(char* buf, int n, const char* text)
{
    // n must be at least 1. A null text gives an empty buffer, and a text of 300 bytes in a buffer
    // of 260 is cut to 259.
    std::memset(buf, 0, std::size_t(n));
    if (text) std::strncpy(buf, text, std::size_t(n - 1));
    buf[n - 1] = '\0';
}
}  // namespace

void LwSysIO::MessageInfo(const char* text, const char* text2)
{
    if (LwMessageFuncs* m = Messages(); m && m->info) m->info(text, text2);
}

void LwSysIO::MessageWarning(const char* text, const char* text2)
{
    if (LwMessageFuncs* m = Messages(); m && m->warning) m->warning(text, text2);
}

void LwSysIO::MessageError(const char* text, const char* text2)
{
    if (LwMessageFuncs* m = Messages(); m && m->error) m->error(text, text2);
}

int LwSysIO::MessageOkCancel(const char* text, const char* text2)
{
    LwMessageFuncs* m = Messages();
    // Without the service the answer is 0, the same as a cancel, so nothing goes ahead
    // unconfirmed.
    return m && m->okCancel ? m->okCancel("KALDO", text, text2) : 0;
}

DynamicString<char> LwSysIO::GetStringDialog(const char* text)
{
    // The panel's descriptions, made once.
    static const LwXPanelControl controls[2] = {{kNameControl, LWMakeString("name"), "string"}, {0, nullptr, nullptr}};
    // The control and its value share one id, which formSet and formGet use to reach the text.
    static const LwXPanelDataDesc data[2] = {{kNameControl, LWMakeString("name"), "string"}, {0, nullptr, nullptr}};
    static const LwXPanelHint noHints[1] = {0};

    LwXPanelFuncs* xp = static_cast<LwXPanelFuncs*>(globalm(kLwXPanelName, 0));
    // These four entries are required, and are checked before a panel exists so that one created
    // can also be destroyed. The describe, hint and formSet entries are optional and tested at
    // their calls.
    if (!xp || !xp->create || !xp->destroy || !xp->post || !xp->formGet) return DynamicString<char>();
    LwXPanel* panel = xp->create(kLwXPanelForm, controls);
    if (!panel) return DynamicString<char>();
    if (xp->describe) xp->describe(panel, data, nullptr, nullptr);
    if (xp->hint) xp->hint(panel, 0, noHints);
    if (xp->formSet) xp->formSet(panel, kNameControl, text ? text : "");
    DynamicString<char> typed;
    bool tooLong = false;
    // Zero from post means the form was not confirmed, and typed stays empty.
    if (xp->post(panel) != 0) {
        // The panel owns its value: measured (no further than the refusal length) and copied
        // before the panel goes.
        if (const char* value = static_cast<const char*>(xp->formGet(panel, kNameControl))) {
            // A text of 260 bytes is accepted, one of 261 refused. The bounded length check never
            // reads past 261 bytes of the panel's value.
            if (strnlen(value, std::size_t(kTooLongText)) < std::size_t(kTooLongText))
                typed = DynamicString<char>(value);
            else tooLong = true;
        }
    }
    // Reached on each path once the panel exists. It comes after the copy, since value points into
    // the panel, and before the error box, so the form is gone when that opens.
    xp->destroy(panel);
    if (tooLong) MessageError(LWMakeString("Too long name!"), nullptr);
    return typed;
}

// Shared by the load, save and folder dialogs; path is assigned only on success.
bool LwSysIO::FileRequest(int type, Path<char>& path, const char* title, const char* mask)
{
    char pathBuf[kBufLen], baseName[kBufLen], fullName[kBufLen];
    CopyText(pathBuf, kBufLen, nullptr);
    // The mask is handed over in the base name buffer; the folder dialog passes null, which leaves
    // it empty.
    CopyText(baseName, kBufLen, mask);
    CopyText(fullName, kBufLen, nullptr);
    LwFileActivateFunc request = reinterpret_cast<LwFileActivateFunc>(globalm(kLwFileActivateName, 0));
    if (!request) return false;
    // The record points at the local buffers, so they must outlive the request. One length serves
    // for all three, which is why they have the same size.
    LwFileReqLocal rec{type, 0, title, "", pathBuf, baseName, fullName, kBufLen, nullptr};
    // Two separate answers: the return value says whether the requester ran (0), rec.result
    // whether the user chose something (above 0).
    if (request(kLwFileRequestVersion, &rec) != 0 || rec.result <= 0) return false;
    // A name filling the buffer completely would otherwise leave Path reading past its end.
    fullName[kBufLen - 1] = '\0';
    path = Path<char>(fullName);
    return true;
}

bool LwSysIO::OpenFileDialog(Path<char>& path, const char* title, e_FileFilter filter)
{
    return FileRequest(kLwFileReqLoad, path, title, FileFilterToMask(filter));
}

bool LwSysIO::SaveFileDialog(Path<char>& path, const char* title, e_FileFilter filter)
{
    return FileRequest(kLwFileReqSave, path, title, FileFilterToMask(filter));
}

bool LwSysIO::SelectFolderDialog(Path<char>& path, const char* title)
{
    return FileRequest(kLwFileReqDir, path, title, nullptr);
}

ColorVec<float> LwSysIO::ColorDialog(const ColorVec<float>& colour, const char* title)
{
    LwColorActivateFunc pick = reinterpret_cast<LwColorActivateFunc>(globalm(kLwColorActivateName, 0));
    if (!pick) return ColorVec<float>(0, 0, 0, 0);
    // The current colour is the picker's starting value. The fourth component is not passed on and
    // comes back as 0.
    LwColorPickLocal rec{0, title, colour.x, colour.y, colour.z, nullptr, nullptr};
    if (pick(kLwColorPickerVersion, &rec) == 0 && rec.result > 0)
        return ColorVec<float>(rec.red, rec.green, rec.blue, 0);
    return ColorVec<float>(0, 0, 0, 0);
}

// Path is left unchanged when the service or the folder is missing.
bool LwSysIO::PathToCurrentDLLDir(Path<char>& path)
{
    LwDirInfoFunc dirs = reinterpret_cast<LwDirInfoFunc>(globalm(kLwDirInfoName, 0));
    if (!dirs) return false;
    const char* folder = dirs("Plug-ins");
    if (!folder) return false;
    path = Path<char>(folder);
    return true;
}

double LwSysIO::PlatfVersion()
{
    // This service's pointer is itself the number, not an address to read. Major and minor are
    // four bits each, 0 to 15, and the masks also remove sign bits brought in by the shift. A null
    // result gives 0.0.
    const std::int32_t word = std::int32_t(reinterpret_cast<std::intptr_t>(globalm(kLwProductInfoName, 0)));
    const int major = (word >> 20) & 0xF;
    const int minor = (word >> 16) & 0xF;
    return major + minor / 10.0;
}
