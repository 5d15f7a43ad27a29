// The descriptors of the class table and of the tool display helper.
#include "hosts/max/MaxClassDesc.h"

#include <cstring>

#include "core/foundation/Language.h"
#include "hosts/max/MaxDisplayHelper.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxText.h"

namespace {

// Turns the class table into static rows and gives each row one descriptor object that answers the
// host's questions from it. The macros expand the same table for the rows, the constructors with
// their accessors, and the calls that make all descriptors, so the three stay in step. A
// descriptor finds its row by class name when constructed and keeps a reference to it. Display
// texts are looked up and widened anew on each request into the descriptor's own buffers, while
// the internal name is built once.
#define KALDO_MAX_ROW(X, kind, a, b, pub, category, name) {#X, MaxClassKind::kind, a, b, pub, category, name},
constexpr MaxClassRow kRows[] = {KALDO_MAX_CLASSES(KALDO_MAX_ROW)};
#undef KALDO_MAX_ROW

// The one class whose texts are shown as they are, in every language.
bool Untranslated(const MaxClassRow& row) { return std::strcmp(row.name, "HCellVerTestUtil") == 0; }

const char* Translated(const MaxClassRow& row, const char* key)
{
    if (Untranslated(row)) return key;
    const char* text = LWMakeString(key);
    // A key without a text in the language table is shown itself, so the host never gets a null
    // name from here.
    return text ? text : key;
}

constexpr bool SameName(const char* a, const char* b)
{
    while (*a && *a == *b) ++a, ++b;
    // Equal only if both strings ended together: "Box" against "BoxObj" stops at the terminator
    // against 'O' and differs.
    return *a == *b;
}

constexpr const MaxClassRow& RowNamed(const char* name)
{
    for (const MaxClassRow& row : kRows)
        if (SameName(row.name, name)) return row;
    // The first row stands in for an unknown name; the descriptors pass names stringized from the
    // same table, so they find their own.
    return kRows[0];
}

}  // namespace

const MaxClassRow* MaxClassRows(int& count)
{
    count = int(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

// The row is held by reference, which works because the rows are static and outlive the
// descriptors.
MaxClassDescBase::MaxClassDescBase(const MaxClassRow& row) : m_row(row)
{
    // Built from the class identifier and not translated, so it stays the same in every language:
    // BoxObj gives "KALDO_BoxObj".
    DynamicString<char> internal("KALDO_");
    internal.AddString(row.name);
    m_internal = WideOfUtf8(internal.Text());
}

const MCHAR* MaxClassDescBase::ClassName()
{
    // Only utilities get the prefix: HCellVerTestUtil, whose key is not translated, shows as
    // "KALDO HCell Ver Test", while an object shows its bare text.
    DynamicString<char> text(m_row.kind == MaxClassKind::U ? "KALDO " : "");
    text.AddString(Translated(m_row, m_row.className));
    // Stored in the member because the returned pointer must outlive this call; the next call
    // replaces the text and ends the old pointer's validity.
    m_className = WideOfUtf8(text.Text());
    return m_className.Text();
}

const MCHAR* MaxClassDescBase::Category()
{
    DynamicString<char> text("KALDO 5.51 ");
    text.AddString(Translated(m_row, m_row.category));
    m_category = WideOfUtf8(text.Text());
    return m_category.Text();
}

// Read at each call and not stored, so a descriptor made before the handle is set still returns
// the later value.
HINSTANCE MaxClassDescBase::HInstance() { return g_hinstance; }
HINSTANCE ToolDisplayHelperClassDesc::HInstance() { return g_hinstance; }
void* ToolDisplayHelperClassDesc::Create(BOOL) { return NewToolDisplayHelper(); }

// Each descriptor on its own row; the accessor's static is made once, also under threads.
#define KALDO_MAX_DEFINE_DESC(X, kind, a, b, pub, category, name)      \
    ClassDesc_##X::ClassDesc_##X() : MaxClassDescBase(RowNamed(#X)) {} \
    ClassDesc2* X##_GetClassDesc()                                     \
    {                                                                  \
        static ClassDesc_##X desc;                                     \
        return &desc;                                                  \
    }
KALDO_MAX_CLASSES(KALDO_MAX_DEFINE_DESC)
#undef KALDO_MAX_DEFINE_DESC

ClassDesc2* ToolDisplayHelper_GetClassDesc()
{
    static ToolDisplayHelperClassDesc desc;
    return &desc;
}

void MakeAllClassDescs()
{
// Only the class name is used from each row; the call is made for its side effect of constructing
// the accessor's static.
#define KALDO_MAX_MAKE(X, kind, a, b, pub, category, name) X##_GetClassDesc();
    KALDO_MAX_CLASSES(KALDO_MAX_MAKE)
#undef KALDO_MAX_MAKE
    ToolDisplayHelper_GetClassDesc();
}
