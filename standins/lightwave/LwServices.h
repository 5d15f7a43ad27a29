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

// ---- "LWXPanel": the modal form of the text dialog and the tools' view forms ----------------
inline constexpr const char* kLwXPanelName = "LWXPanel";
inline constexpr int kLwXPanelView = 1;
inline constexpr int kLwXPanelForm = 2;
// The hint words of a form (64 bits each, the list ending with 0); a tag's low 7 bits count the
// words after it, and bit 7 marks a list of ids that ends with a 0 word.
using LwXPanelHint = std::uint64_t;
inline constexpr LwXPanelHint kLwXpStringList = 0x3D014503;  // id, null-terminated texts, 0
inline constexpr LwXPanelHint kLwXpDivider = 0x3D021481;     // ids, 0
inline constexpr LwXPanelHint kLwXpButton = 0x3D015F02;      // id, LwXPanelButtonFunc
inline constexpr LwXPanelHint kLwXpPopFuncs = 0x3D016203;    // id, count function, name function
inline constexpr LwXPanelHint kLwXpValue = 0x3D00CB02;       // id, a value
inline constexpr LwXPanelHint kLwXpMin = 0x3D014002;         // id, the least value
inline constexpr LwXPanelHint kLwXpMax = 0x3D014102;         // id, the greatest value
// Command forms (type 2): the change notification (panel, control id, value id, event code; bit
// 1 of the code marks a value change) and the title (0, text, 0).
inline constexpr LwXPanelHint kLwXpNotify = 0x3D000F01;
inline constexpr LwXPanelHint kLwXpTitle = 0x3D000B03;
inline constexpr LwXPanelHint kLwXpFileReq = 0x3D019105;  // id, mode (2: a folder), title, 0, 0
inline constexpr int kLwXpEventValue = 2;
using LwXPanelNotifyFunc = int (*)(struct LwXPanel* panel, std::uint32_t cid, std::uint32_t vid, int event);
using LwXPanelButtonFunc = void (*)(struct LwXPanel* panel, std::uint32_t cid);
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
struct LwXPDrawFuncs;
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
    // ---- view forms ----
    // The instance the get and set callbacks are handed.
    void (*viewInst)(LwXPanel* panel, void* instance);
    // The user data of a control, null when none was set.
    void (*setData)(LwXPanel* panel, std::uint32_t cid, void* data);
    void* (*getData)(LwXPanel* panel, std::uint32_t cid);
    // Reads every control's value again through the get callback.
    void (*viewRefresh)(LwXPanel* panel);
    // The raster functions of drawn controls.
    LwXPDrawFuncs* drawf;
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

// ---- "LWM: State Query 3" ------------------------------------------------------------------
inline constexpr const char* kLwStateQueryName = "LWM: State Query 3";
// Layer list selectors: the foreground layers.
inline constexpr int kLwLayerListForeground = 3;
struct LwStateQueryFuncs {
    // The layers of the selector as numbers from 1 separated by blanks ("1 3"); the text is the
    // host's, valid until the next call; objName null for the current object.
    const char* (*layerList)(int selector, const char* objName);
    // The current object's name, null when it has none.
    const char* (*object)();
    // The current surface's name, null when there is none.
    const char* (*surface)();
    // The number of layers of the current object.
    int (*layerCount)();
    // The current vertex map of the query index (kLwVMapQueryTexture: the texture map), null
    // when there is none.
    const char* (*vmap)(int index);
};
inline constexpr int kLwVMapQueryTexture = 1;

// ---- "Surface Functions 3" -----------------------------------------------------------------
inline constexpr const char* kLwSurfaceFuncsName = "Surface Functions 3";
struct LwSurfaceFuncs {
    // The surface of the name in the object (null: the current object), null when there is none.
    void* (*byName)(const char* name, const char* objName);
    // The storage of a float channel of the surface ("BaseColor": three doubles), which a module
    // may write; a null surface or one without a colour of its own gives the shared storage. Null
    // for an unknown channel.
    double* (*getFlt)(void* surface, const char* channel);
    // The object's surfaces in order (objName null: the current object): the first, null when
    // it has none; the one after surface, null after the last; a surface's name.
    void* (*first)(const char* objName);
    void* (*next)(void* surface);
    const char* (*name)(void* surface);
    // The surface of the name made in the object (null: the current object) when it has none,
    // also outside a mesh edit; the existing one otherwise; null for another object or no name.
    void* (*create)(const char* objName, const char* name);
};

// ---- "Scene Objects 6": the current object's vertex maps ------------------------------------
inline constexpr const char* kLwSceneObjectsName = "Scene Objects 6";
struct LwSceneObjectFuncs {
    // The number of maps of the type (0: of every type).
    int (*vmapCount)(std::uint32_t type);
    // The name and the dimension of map index among those of the type (0: every type); null and
    // 0 outside the list.
    const char* (*vmapName)(std::uint32_t type, int index);
    int (*vmapDim)(std::uint32_t type, int index);
    // The type of map index among all maps; 0 outside the list.
    std::uint32_t (*vmapType)(int index);
};

// ---- drawn controls ("dThumbnail") and pop-up lists of view forms ----------------------------
inline constexpr LwXPanelHint kLwXpDrawFunc = 0x3D016502;    // id, LwXPanelDrawFunc
inline constexpr LwXPanelHint kLwXpZoomFunc = 0x3D016603;    // id, LwXPanelZoomFunc, data
inline constexpr LwXPanelHint kLwXpDrawnStyle = 0x3D017403;  // id, two words kept as given
// Draws the control into its region (width by height pixels) through the raster functions.
using LwXPanelDrawFunc = void (*)(LwXPanel* panel, std::uint32_t cid, void* region, int width, int height);
// A click at (x, y) from the control's top-left corner; region is {0, 0, width, height}.
using LwXPanelZoomFunc = void (*)(LwXPanel* panel, std::uint32_t cid, int x, int y, int* region, int clicks);
// The pop-up functions of kLwXpPopFuncs, handed the control's user data.
using LwXPanelPopCountFunc = int (*)(void* data);
using LwXPanelPopNameFunc = const char* (*)(void* data, int index);

// ---- "LWPanelServices": classic panels ---------------------------------------------------------
inline constexpr const char* kLwPanelServicesName = "LWPanelServices";
struct LwPanel;
struct LwPanelFuncs {
    LwPanel* (*create)(const char* title, void* data);
    void (*destroy)(LwPanel* panel);
    // Non-zero when the panel opened.
    int (*open)(LwPanel* panel, int flags);
    void (*close)(LwPanel* panel);
    // Controls by class name ("ChoiceControl", "BoolButtonControl", "CanvasControl",
    // "FloatControl", "MiniSliderControl", "AngleControl", "ButtonControl"), placed below the
    // last one; null for another class or an unknown panel.
    struct LwPanControl* (*addControl)(LwPanel* panel, const char* ctlClass, const struct LwPanControlDesc* desc,
                                       const char* label);
    void (*setInt)(struct LwPanControl* control, int value);
    int (*getInt)(struct LwPanControl* control);
    void (*setFloat)(struct LwPanControl* control, double value);
    double (*getFloat)(struct LwPanControl* control);
    // Ghosted (non-zero) or shown drawing.
    void (*ghost)(struct LwPanControl* control, int ghosted);
    void (*move)(struct LwPanControl* control, int x, int y);
    // The control's position (either pointer may be null).
    void (*position)(struct LwPanControl* control, int* x, int* y);
    void (*setEvent)(struct LwPanControl* control, void (*event)(struct LwPanControl*, void*), void* data);
    void (*setUserClose)(LwPanel* panel, void (*close)(LwPanel*, void*), void* data);
};
// A control's descriptor: width and height in pixels (0: the class's own), the null-terminated
// items of a choice, the range of a slider (and of an angle, in degrees).
struct LwPanControlDesc {
    int width = 0;
    int height = 0;
    const char* const* items = nullptr;
    int min = 0;
    int max = 0;
};
