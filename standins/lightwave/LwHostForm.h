// LwHostForm: the stand-in Modeler's view form (an "LWXPanel" of type 1), as a tool's panel slot
// makes it: the control and data tables (copied), the hints walked into their tags and words,
// the instance with the get and set callbacks, the user data of each control. The host's side
// plays the user: Get and Set by id, button presses, refreshes. A destroyed form keeps its
// tables but calls nothing: every later call into it is logged.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "standins/lightwave/LwServices.h"

class LwHostForm {
public:
    struct Control {
        std::uint32_t id;
        std::string label, ctrlClass, dataType;
        void* userData = nullptr;
        // What the module set the control to (formSet): none, or an integer, numbers or a text
        // by its class.
        struct Shown {
            bool set = false;
            bool none = true;
            int integer = 0;
            double number[3] = {};
            std::string text;
        } shown;
        // The drawing region the draw callback is handed, and the size last drawn.
        void* region = nullptr;
        int width = 0, height = 0;
    };
    struct Hint {
        LwXPanelHint tag;
        // The words after the tag (a list's ending 0 included).
        std::vector<LwXPanelHint> words;
    };
    using GetFunc = void* (*)(void* instance, std::uint32_t cid);
    using SetFunc = int (*)(void* instance, std::uint32_t cid, void* value);

    // At most this many hint words are walked: a list without its ending 0 is refused there.
    static constexpr int kMaxHintWords = 4096;

    // The classes and data types a form may name.
    static bool IsControlClass(const char* name);
    static bool IsDataType(const char* name);
    // The hints of a list ending with a 0 tag: each known tag with its words. False for an
    // unknown tag or no end within kMaxHintWords (out then holds the hints before it).
    static bool WalkHints(const LwXPanelHint* words, std::vector<Hint>& out);

    // A form over the controls (the table ends with a zero id; a zero record alone makes a form
    // without controls); false (the host refuses the form) for an unknown class, a null label or
    // no table. log gets the refusals and the calls
    // into a destroyed form.
    bool Create(LwXPanel* panel, const LwXPanelControl* controls, std::vector<std::string>* log);

    // ---- the module's calls ----
    // The data table must list the controls' ids in their order with known types.
    bool Describe(const LwXPanelDataDesc* data, GetFunc get, SetFunc set);
    bool AddHints(std::uint32_t cid, const void* hints);
    void SetInstance(void* instance);
    void SetData(std::uint32_t cid, void* data);
    void* GetData(std::uint32_t cid);
    void Refresh();

    // ---- the user's side ----
    // The module's value of the control (null for an unknown id, a form without get, a
    // destroyed form).
    void* Get(std::uint32_t cid);
    // The module's answer to a new value (0 for an unknown id, a form without set, a destroyed
    // form; 2 also refreshes the form).
    int Set(std::uint32_t cid, void* value);
    // Calls the button callback the hints gave the control; false without one.
    bool Press(std::uint32_t cid);
    // The text list a string-list hint gave the control (empty without one).
    std::vector<std::string> StringList(std::uint32_t cid) const;

    // ---- drawn controls, pop-ups and values set by the module ----
    // The module sets a control's shown value (null: no value); false for an unknown id.
    bool SetValue(std::uint32_t cid, const void* value);
    // Calls the control's draw function (which draws through the XPanel table's raster record);
    // a view refresh asked meanwhile is counted in drawRefreshes and not run. False without a
    // draw function.
    bool Draw(std::uint32_t cid, int width, int height);
    bool IsDrawing() const { return m_drawing; }
    // Calls the control's zoom function with a click at (x, y); false without one.
    bool Click(std::uint32_t cid, int x, int y, int clicks);
    // The items of the control's pop-up functions (a null name lists as ""), at most
    // kMaxPopupItems; false without pop-up functions.
    static constexpr int kMaxPopupItems = 4096;
    bool PopupItems(std::uint32_t cid, std::vector<std::string>& out);
    int drawRefreshes = 0;

    // The host destroys its forms at the tool's done; the module may destroy one too.
    void Destroy() { m_destroyed = true; }
    bool IsDestroyed() const { return m_destroyed; }
    const Control* Find(std::uint32_t cid) const;

    // ---- command forms (type 2): values kept by the form, posted modally ----
    // The value of a control by its data type: an int for "integer", three doubles for
    // "distance3", "angle3" and "color", one double otherwise; null for an unknown id or a
    // "string" control (the text dialog's own).
    void* Value(std::uint32_t cid);
    bool SetFormValue(std::uint32_t cid, const void* value);
    // The user types a value (v[0] for an int or one double): stored, then the change
    // notification with (control id, value id, kLwXpEventValue); false for an unknown id.
    bool UserSet(std::uint32_t cid, const double v[3]);
    // The same for the text of an "sFileName" or "sInfo" control (whose value is its text).
    bool UserText(std::uint32_t cid, const std::string& text);
    // A careless host's notification after the form is destroyed: logged, then sent as it is.
    void LateNotify(std::uint32_t cid)
    {
        Log("a notification into a destroyed form");
        Notify(cid);
    }
    // The title hint's text, empty without one.
    std::string Title() const;
    // Change notifications called.
    int notifications = 0;

    std::vector<Control> controls;
    std::vector<Hint> hints;
    int refreshes = 0;
    int describes = 0;

private:
    bool Alive(const char* call);
    void Log(const std::string& line);

    LwXPanel* m_panel = nullptr;
    void* m_instance = nullptr;
    GetFunc m_get = nullptr;
    SetFunc m_set = nullptr;
    bool m_destroyed = false;
    bool m_drawing = false;
    std::vector<std::string>* m_log = nullptr;
    // The words of the first hint with that tag for the control, null without one.
    const std::vector<LwXPanelHint>* HintOf(LwXPanelHint tag, std::uint32_t cid) const;
    Control* FindM(std::uint32_t cid);
    struct Slot {
        int i = 0;
        double d[3] = {0, 0, 0};
    };
    std::map<std::uint32_t, Slot> m_values;
    std::map<std::uint32_t, std::string> m_texts;
    static bool IsText(const Control& c) { return c.ctrlClass == "sFileName" || c.ctrlClass == "sInfo"; }
    void Notify(std::uint32_t cid);
};
