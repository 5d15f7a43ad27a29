// The class descriptors: ClassDesc_<X> for each row of KALDO_MAX_CLASSES, reached through
// <X>_GetClassDesc (a function-local static, made once on the first call), and the tool display
// helper's descriptor. Texts come translated from the language table and are held in per-class
// buffers, valid until the next call of the same operation of the same class. Each class's Create
// (MaxPluginObjects.cpp) makes its host object or utility.
#pragma once

#include "core/foundation/DynamicString.h"
#include "hosts/max/MaxClassTable.h"
#include "standins/max/MaxSdk.h"

enum class MaxClassKind { O, U };

// One row of the class table.
struct MaxClassRow {
    const char* name;
    MaxClassKind kind;
    ULONG a, b;
    int isPublic;
    const char* category;
    const char* className;
};

// The rows in table order, and their count (40).
const MaxClassRow* MaxClassRows(int& count);

// The shared body of the 40 descriptors; each class adds only its row.
class MaxClassDescBase : public ClassDesc2 {
public:
    explicit MaxClassDescBase(const MaxClassRow& row);
    int IsPublic() override { return m_row.isPublic; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override;
    SClass_ID SuperClassID() override { return m_row.kind == MaxClassKind::O ? GEOMOBJECT_CLASS_ID : UTILITY_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(m_row.a, m_row.b); }
    const MCHAR* Category() override;
    const MCHAR* InternalName() override { return m_internal.Text(); }
    HINSTANCE HInstance() override;
    const MaxClassRow& Row() const { return m_row; }

private:
    const MaxClassRow& m_row;
    DynamicString<wchar_t> m_internal;
    DynamicString<wchar_t> m_className;
    DynamicString<wchar_t> m_category;
};

#define KALDO_MAX_DECLARE_DESC(X, kind, a, b, pub, category, name) \
    class ClassDesc_##X : public MaxClassDescBase {                \
    public:                                                        \
        ClassDesc_##X();                                           \
        void* Create(BOOL loading = FALSE) override;               \
    };                                                             \
    ClassDesc2* X##_GetClassDesc();
KALDO_MAX_CLASSES(KALDO_MAX_DECLARE_DESC)
#undef KALDO_MAX_DECLARE_DESC

// The tool display helper's descriptor: never created by the user, not public.
class ToolDisplayHelperClassDesc : public ClassDesc2 {
public:
    static constexpr ULONG kClassA = 0x32A15E59;
    static constexpr ULONG kClassB = 0x2AFB5925;
    int IsPublic() override { return 0; }
    // A new helper on the host's heap (the loading flag is not looked at).
    void* Create(BOOL) override;
    BOOL OkToCreate(Interface*) override { return FALSE; }
    const MCHAR* ClassName() override { return L"KALDO tool"; }
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(kClassA, kClassB); }
    const MCHAR* Category() override { return L"KALDO Helpers"; }
    const MCHAR* InternalName() override { return L"KALDO tool"; }
    HINSTANCE HInstance() override;
};
ClassDesc2* ToolDisplayHelper_GetClassDesc();

// Every descriptor made, in table order (the load routine asks for all of them).
void MakeAllClassDescs();
