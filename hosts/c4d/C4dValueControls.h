// The value rows of the Cinema 4D build, each as host description parameters (values in the host
// object's container under the row's ids) or, once the row has a dialog, as gadgets of it.
//
//   C4dBoolControl     a boolean (400006001), a check box; a BoolCell, or an IntCell counted on
//                      when not 0 and stored as 1 or 0; 1 id
//   C4dDblVec3Control  three reals (19) " X", " Y", " Z" in meters, component k at id + k; 3 ids
//   C4dDblVec4Control  the same with " W"; 5 ids, id + 4 reserved
//   C4dIntControl      an integer (15, "flng") with the row's limits and step; 1 id
//   C4dStringControl   a string (130), an edit field; a StringCell or a PathCell, UTF-8; 1 id
//
// What the host gives is refused when no row could show it: a vector with a component that is
// not finite leaves its cell as it was; an integer outside the limits is brought inside them.
#pragma once

#include "core/gx/panel/PanDblVec3Control.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/gx/panel/PanIntControl.h"
#include "hosts/c4d/C4dControl.h"

class String;

class C4dBoolControl : public PanBoolControl {
    KALDO_CELL_KEYS(C4dBoolControl, PanBoolControl)
public:
    static constexpr int kLabelFlags = 16, kBoxFlags = 9, kBoxWidth = 40;

    C4dBoolControl() = default;
    C4dBoolControl(int id, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : PanBoolControl(id, path, label, condition)
    {
    }

    // The shared binding, then the stable id (1 id, type 1).
    void IniExTag(HCell& owner, BTag& tag) override;
    void RefreshEnable() override;
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    void CreateDialogControl() override;
    void ImportFromPanel(const BaseContainer* container, int id) override;
    void ExportToPanel(BaseContainer* container) override;

    // The bound value: the BoolCell's, the IntCell's not 0, else false.
    bool Value() const;

    static Cell* Create() { return new C4dBoolControl(); }
};

// The three- and four-component rows: N components of Row's vector V.
template <class Row, class V, int N>
class C4dDblVecControlT : public Row {
public:
    static constexpr int kFieldFlags = 57, kFieldWidth = 70, kLabelFlags = 24;

    using Row::Row;

    void RefreshEnable() override;
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    void CreateDialogControl() override;
    void ImportFromPanel(const BaseContainer* container, int id) override;
    void ExportToPanel(BaseContainer* container) override;

protected:
    // The stable id: count ids of the type.
    void ObtainIds(int count, int type);
};

class C4dDblVec3Control : public C4dDblVecControlT<PanDblVec3Control, Vec3<double>, 3> {
    KALDO_CELL_KEYS(C4dDblVec3Control, PanDblVec3Control)
public:
    C4dDblVec3Control() { m_step = 0; }
    C4dDblVec3Control(int id, const TagPath& path, unsigned long long carrier, const char* label,
                      const ConditionWrapper& condition)
        : C4dDblVecControlT(id, path, carrier, label, condition)
    {
    }
    // The row's binding, then the stable id (3 ids, type 10).
    void IniExTag(HCell& owner, BTag& tag) override;
    int WindowIdCount() const override { return 3; }
    static Cell* Create() { return new C4dDblVec3Control(); }
};

class C4dDblVec4Control : public C4dDblVecControlT<PanDblVec4Control, Vec4<double>, 4> {
    KALDO_CELL_KEYS(C4dDblVec4Control, PanDblVec4Control)
public:
    C4dDblVec4Control() { m_step = 0; }
    C4dDblVec4Control(int id, const TagPath& path, unsigned long long carrier, const char* label,
                      const ConditionWrapper& condition)
        : C4dDblVecControlT(id, path, carrier, label, condition)
    {
    }
    // The row's binding, then the stable id (5 ids, type 11).
    void IniExTag(HCell& owner, BTag& tag) override;
    int WindowIdCount() const override { return 5; }
    static Cell* Create() { return new C4dDblVec4Control(); }
};

class C4dIntControl : public PanIntControl {
    KALDO_CELL_KEYS(C4dIntControl, PanIntControl)
public:
    static constexpr int kFieldFlags = 57, kFieldWidth = 70, kLabelFlags = 8;

    C4dIntControl() = default;
    C4dIntControl(int id, const TagPath& path, const IntParamCell& range, const char* label,
                  const ConditionWrapper& condition)
        : PanIntControl(id, path, range, label, condition)
    {
    }

    // The shared binding, then the stable id (1 id, type 2).
    void IniExTag(HCell& owner, BTag& tag) override;
    void RefreshEnable() override;
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    // The field starts at the cell's value as it is (the first export clamps it).
    void CreateDialogControl() override;
    void ImportFromPanel(const BaseContainer* container, int id) override;
    // A dialog's field corrects the cell into the limits; a container only shows the corrected value:
    // describing the object never changes it.
    void ExportToPanel(BaseContainer* container) override;

    static Cell* Create() { return new C4dIntControl(); }

private:
    void SetField(int v);
};

class C4dStringControl : public PanStringControl {
    KALDO_CELL_KEYS(C4dStringControl, PanStringControl)
public:
    static constexpr int kLabelFlags = 8, kFieldFlags = 57;

    C4dStringControl() = default;
    C4dStringControl(int id, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : PanStringControl(id, path, label, condition)
    {
    }

    // The shared binding, then the stable id (1 id, type 8).
    void IniExTag(HCell& owner, BTag& tag) override;
    void RefreshEnable() override;
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    void CreateDialogControl() override;
    void ImportFromPanel(const BaseContainer* container, int id) override;
    void ExportToPanel(BaseContainer* container) override;

    // The bound StringCell's or PathCell's text; "" without one.
    const char* Val() const;
    // Stores value (as UTF-8) into the bound text, dirtying the tag and the row; nothing without one.
    void SetValDirt(const String& value);

    static Cell* Create() { return new C4dStringControl(); }
};
