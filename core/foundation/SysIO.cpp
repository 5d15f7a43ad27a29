// SysIO: the process-wide object and its factory, the base bodies and the paths composed from the OS bodies.
#include "core/foundation/SysIO.h"

#include <cmath>

// The portable part of the system services: the process-wide object and the paths composed
// from the platform bodies (posix/ here, windows/ in the Windows builds).

constinit SysIOHolder sys;

namespace {
constinit SysIOFactory g_factory = nullptr;
}  // namespace

constinit const SysIOPlatform* SysIO::s_SysIOPlatform = nullptr;

const SysIOPlatform* SysIO::SetSysIOPlatform(const SysIOPlatform* table)
{
    const SysIOPlatform* previous = s_SysIOPlatform;
    s_SysIOPlatform = table;
    return previous;
}

// ---- the process-wide object -------------------------------------------------------------

SysIOFactory SetSysIOFactory(SysIOFactory factory)
{
    SysIOFactory previous = g_factory;
    g_factory = factory;
    return previous;
}

SysIO* SysIOHolder::ObjDefer()
{
    if (!Obj() && g_factory) SetObj(g_factory());
    return Obj();
}

// ---- virtual operations with base bodies -------------------------------------------------

DynamicString<char> SysIO::GetStringDialog(const char*) { return DynamicString<char>(""); }

bool SysIO::MessageErrorLatched(const char* text, const char* text2)
{
    if (m_messageLatch) return false;
    m_messageLatch = true;
    MessageError(text, text2);
    return true;
}

ColorVec<float> SysIO::ColorDialog(const ColorVec<float>& initial, const char* title)
{
    if (s_SysIOPlatform && s_SysIOPlatform->ColorDialog) return s_SysIOPlatform->ColorDialog(initial, title);
    return ColorVec<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

const char* SysIO::FileFilterToMask(e_FileFilter filter) const
{
    if (s_SysIOPlatform && s_SysIOPlatform->FileFilterToMask) return s_SysIOPlatform->FileFilterToMask(filter);
    switch (filter) {
        case FileFilter_All:
            return nullptr;
        case FileFilter_Text:
            return "txt";
        case FileFilter_Shape1D:
            return "s1d";
        case FileFilter_Shape2D:
            return "s2d";
        case FileFilter_Shape3D:
            return "s3d";
        case FileFilter_Document:
            return "kaldo";
    }
    return "";
}

const char* SysIO::FileFilterToName(e_FileFilter filter) const
{
    if (s_SysIOPlatform && s_SysIOPlatform->FileFilterToName) return s_SysIOPlatform->FileFilterToName(filter);
    return "";
}

DynamicString<char> SysIO::SoftwareVersionDirName()
{
    // Tenths of the version; the small margin keeps 5.3 (5.2999...) at 5.3.
    double v = SoftwareVersion();
    long long tenths = (long long)std::floor(v * 10.0 + 1e-6);
    DynamicString<char> s;
    s.Printf(64, "ver%lld.%lld", tenths / 10, tenths % 10);
    return s;
}

namespace {

// Joins part with the separator of the paths the installed table gives: one backslash between the
// parts for the Windows table's.
void JoinPlatformPathOf(bool windowsPaths, Path<char>& path, const char* part)
{
    if (!windowsPaths) {
        path.JoinPath(part);
        return;
    }
    Path<char, '\\'> windows(path);
    windows.JoinPath(part);
    path.SetString(windows.Text());
}

}  // namespace

bool SysIO::PathToUsersOstrafenPlatfVerDir(Path<char>& path, bool create)
{
    if (s_SysIOPlatform && s_SysIOPlatform->PathToUsersOstrafenPlatfVerDir)
        return s_SysIOPlatform->PathToUsersOstrafenPlatfVerDir(*this, path, create);
    if (!PathToUsersOstrafenDir(path, create)) return false;
    path.JoinPath(PlatfFullName());
    if (create) MakeDir(path.Text());
    path.JoinPath(SoftwareVersionDirName().Text());
    if (create) MakeDir(path.Text());
    return true;
}

bool SysIO::DefaultPathToUsersOstrafenPresetssDir(Path<char>& path)
{
    if (!PathToUsersOstrafenDir(path, false)) return false;
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, "Presets");
    return true;
}

bool SysIO::PathToUsersOstrafenLogFile(Path<char>& path, bool)
{
    if (!PathToUsersOstrafenDir(path, true)) return false;
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, "kaldo.log");
    return true;
}
bool SysIO::PathToProgramsOstrafenPlatfDir(Path<char>& path, bool create)
{
    if (!PathToProgramsOstrafenDir(path, create)) return false;
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, PlatfFullName());
    if (create) MakeDir(path.Text());
    return true;
}

bool SysIO::PathToParamMapFile(Path<char>& path)
{
    if (!PathToCurrentDLLDir(path)) return false;
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, "param_map.kaldo");
    return true;
}

bool SysIO::PathToOptionsCfg(Path<char>& path, bool create)
{
    if (!PathToUsersOstrafenPlatfVerDir(path, create)) return false;
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, "options.cfg");
    return true;
}

bool SysIO::PathToLangCfg(Path<char>& path, bool create)
{
    if (!PathToUsersOstrafenPlatfVerDir(path, create)) return false;
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, "lang.cfg");
    return true;
}
