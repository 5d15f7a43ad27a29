// The stand-in host's user areas and custom GUIs: GeUserArea (a gadget the plug-in draws itself,
// its drawing captured in an RGB canvas), TriState, iCustomGui (the dialog a custom GUI factory
// makes for a description parameter) and the host's making and freeing of those GUIs. The input
// and action ids are the host's four-character codes.
#pragma once

#include <vector>

#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dDialogs.h"
#include "standins/c4d/C4dPlugin.h"

// The input-device entry of an input message and its devices.
inline constexpr Int32 BFM_INPUT_DEVICE = 0x69646576;    // 'idev'
inline constexpr Int32 BFM_INPUT_MOUSE = 0x6d6f7573;     // 'mous'
inline constexpr Int32 BFM_INPUT_KEYBOARD = 0x6b627264;  // 'kbrd'
// The action-id and action-value entries of a message sent to a parent dialog.
inline constexpr Int32 BFM_ACTION_ID = 0x6d656964;     // 'meid'
inline constexpr Int32 BFM_ACTION_VALUE = 0x6d657661;  // 'meva'

// A gadget the plug-in draws. The host calls Init when it is attached, DrawMsg for a rectangle to
// draw and InputEvent for input over it; the bases answer as noted.
class C4D_API GeUserArea {
public:
    GeUserArea() = default;
    virtual ~GeUserArea();
    GeUserArea(const GeUserArea&) = delete;
    GeUserArea& operator=(const GeUserArea&) = delete;

    virtual Bool Init();                                                                     // true
    virtual Bool InitValues();                                                               // true
    virtual Bool GetMinSize(Int32& w, Int32& h);                                             // false
    virtual void DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer& msg);  // nothing
    virtual Bool InputEvent(const BaseContainer& msg);                                       // false

    // ---- drawing, inside DrawMsg ----
    void OffScreenOn() { m_offscreen = true; }
    // The pen's colour, components 0 to 1.
    void DrawSetPen(const Vector& colour);
    // Fills x1..x2 by y1..y2 (inclusive) with the pen, clipped to the area.
    void DrawRectangle(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
    // The bitmap's part (x, y, w, h) into (wx, wy, ww, wh) of the area; this host draws it
    // unscaled (ww x wh must equal w x h, else nothing is drawn), clipped to the area.
    void DrawBitmap(const BaseBitmap* bmp, Int32 wx, Int32 wy, Int32 ww, Int32 wh, Int32 x, Int32 y, Int32 w, Int32 h,
                    Int32 mode);
    // Asks the host to draw the whole area again (this host does it at once).
    void Redraw();

    // ---- the host's side ----
    // The size the dialog gives the area (its canvas, black).
    void HostAttach(Int32 w, Int32 h);
    // DrawMsg of the rectangle with an empty message, the off-screen switch off before.
    void HostDraw(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
    Int32 Width() const { return m_w; }
    Int32 Height() const { return m_h; }
    // RGB bytes, row 0 at the top.
    const std::vector<uint8_t>& Canvas() const { return m_canvas; }
    Bool WroteOffScreen() const { return m_offscreen; }
    int redraws = 0, bitmapDraws = 0;
    // The canvas as an RGB PNG.
    Bool WritePng(const char* path) const;

private:
    Int32 m_w = 0, m_h = 0;
    std::vector<uint8_t> m_canvas;
    uint8_t m_pen[3] = {0, 0, 0};
    Bool m_offscreen = false;
};

// A value and whether several differ (the attribute manager's view of a selection).
template <class T>
class TriState {
public:
    TriState() = default;
    // The first value sets it; a later one that differs makes it a tristate.
    void Add(const T& v)
    {
        if (!m_has) m_value = v, m_has = true;
        else m_tri = true;
    }
    const T& GetValue() const { return m_value; }
    Bool GetTri() const { return m_tri; }

private:
    T m_value{};
    Bool m_has = false, m_tri = false;
};

// The dialog of a custom GUI. The host gives it its gadget id and the parent dialog it shows in;
// what it sends the parent is recorded there.
class C4D_API iCustomGui : public SubDialog {
public:
    iCustomGui(const BaseContainer& settings, const CustomGuiData* plugin);
    ~iCustomGui() override;

    // Recorded in baseCommands; the dialog's answer.
    Bool Command(Int32 id, const BaseContainer& msg) override;
    std::vector<Int32> baseCommands;
    virtual Bool SetData(const TriState<GeData>& tristate);  // false
    virtual TriState<GeData> GetData();                      // empty
    // The host dialog of the GUI (what a factory's Alloc answers).
    CDialog* Get();
    // The GUI's gadget id in its parent.
    Int32 GetId() const { return m_id; }
    // Copied into the parent's record; false without a parent.
    Bool SendParentMessage(const BaseContainer& msg);

    // ---- the host's side ----
    void HostPlace(Int32 id, GeModalDialog* parent)
    {
        m_id = id;
        m_parent = parent;
    }

private:
    Int32 m_id = 0;
    GeModalDialog* m_parent = nullptr;
};

// The custom GUIs the host makes for a description's parameters: for every parameter whose
// settings name a registered GUI (DESC_CUSTOMGUI), the factory's Alloc with the settings, the
// GUI placed at the parameter's id, CreateLayout and InitValues; the GUIs are freed through their
// factory's Free when this goes.
class C4D_API DescriptionGuis {
public:
    struct Made {
        CustomGuiData* factory;
        CDialog* dialog;
        iCustomGui* gui;
    };
    DescriptionGuis() = default;
    ~DescriptionGuis();
    DescriptionGuis(const DescriptionGuis&) = delete;
    DescriptionGuis& operator=(const DescriptionGuis&) = delete;

    // The GUIs of description's parameters, through the current host's registry.
    void Make(const Description& description);
    const std::vector<Made>& Guis() const { return m_guis; }
    GeModalDialog& Parent() { return m_parent; }

private:
    GeModalDialog m_parent;
    std::vector<Made> m_guis;
};
