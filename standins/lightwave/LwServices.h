// The stand-in Modeler's services that a module asks for by name through its global function,
// with use mode 0: their names and records. Our own records, holding only what the module uses.
#pragma once

#include <cstdint>

// ---- "Info Messages 2" ---------------------------------------------------------------------
inline constexpr const char* kLwMessageFuncsName = "Info Messages 2";
struct LwMessageFuncs {
    void (*info)(const char* text, const char* text2);
    void (*error)(const char* text, const char* text2);
    void (*warning)(const char* text, const char* text2);
    // Non-zero when the user chose OK.
    int (*okCancel)(const char* title, const char* text, const char* text2);
};

// ---- "File Request 2" ----------------------------------------------------------------------
inline constexpr const char* kLwFileActivateName = "File Request 2";
inline constexpr int kLwFileRequestVersion = 3;
enum : int { kLwFileReqLoad = 1, kLwFileReqSave = 2, kLwFileReqDir = 3 };
struct LwFileReqLocal {
    int reqType;
    int result;  // above 0 when the user chose a name
    const char* title;
    const char* fileType;
    char* path;
    char* baseName;
    char* fullName;
    int bufLen;
    int (*pickName)();
};
// Gives 0 when the request ran (its result then tells whether a name was chosen).
using LwFileActivateFunc = int (*)(int version, LwFileReqLocal* request);

// ---- "Color Picker" ------------------------------------------------------------------------
inline constexpr const char* kLwColorActivateName = "Color Picker";
inline constexpr int kLwColorPickerVersion = 4;
struct LwColorPickLocal {
    int result;  // above 0 when the user chose a colour
    const char* title;
    float red, green, blue;
    void* data;
    void (*hotFunc)(void* data, float r, float g, float b);
};
using LwColorActivateFunc = int (*)(int version, LwColorPickLocal* pick);

// ---- "Directory Info" ----------------------------------------------------------------------
inline constexpr const char* kLwDirInfoName = "Directory Info";
// The folder of the given kind ("Plug-ins"), null when the host has none.
using LwDirInfoFunc = const char* (*)(const char* kind);

// ---- "Product Info" ------------------------------------------------------------------------
// The service's value is the product word itself: major version in bits 20 to 23, minor in 16 to 19.
inline constexpr const char* kLwProductInfoName = "Product Info";
// ---- "Locale Info": the value is the host's locale (a Windows LCID) ---------------------------
inline constexpr const char* kLwLocaleInfoName = "Locale Info";

// ---- "LWXPanel": the form panel subset of the text dialog -----------------------------------
inline constexpr const char* kLwXPanelName = "LWXPanel";
inline constexpr int kLwXPanelForm = 2;
struct LwXPanelControl {
    std::uint32_t cid;
    const char* label;
    const char* ctrlClass;
};
struct LwXPanelDataDesc {
    std::uint32_t vid;
    const char* name;
    const char* dataType;
};
struct LwXPanel;
struct LwXPanelFuncs {
    LwXPanel* (*create)(int type, const LwXPanelControl* controls);
    void (*destroy)(LwXPanel* panel);
    void (*describe)(LwXPanel* panel, const LwXPanelDataDesc* data, void* (*get)(void*, std::uint32_t),
                     int (*set)(void*, std::uint32_t, void*));
    void (*hint)(LwXPanel* panel, std::uint32_t cid, const void* hints);
    // The control's value: for a "string" control its text, owned by the panel.
    void* (*formGet)(LwXPanel* panel, std::uint32_t cid);
    void (*formSet)(LwXPanel* panel, std::uint32_t cid, const void* value);
    // Shows the panel modally: 0 when cancelled.
    int (*post)(LwXPanel* panel);
};

// The raster functions a form control's draw callback is handed, in pixels from the control's
// top-left corner. Colours of lines and texts are the host's palette indices.
struct LwXPDrawFuncs {
    void* data;
    void (*drawRGBBox)(void* data, void* control, int r, int g, int b, int x, int y, int w, int h);
    void (*drawBorder)(void* data, void* control, int indent, int x, int y, int w, int h);
    void (*drawLine)(void* data, void* control, int colour, int x1, int y1, int x2, int y2);
    void (*drawText)(void* data, void* control, const char* text, int colour, int x, int y);
};
