/*
 * Keeps one long-lived parameter panel for each template class and hands it out by class key or by
 * build position. A single class list is expanded into the panel types, their constructors and a
 * constant table, so an index means the same class in kTemplates and s_templates.
 * BuildMaxTemplatePanels installs the tool panels, creates the templates and then hooks itself
 * into Choice; DestroyMaxTemplatePanels undoes this, taking the hook out first. Between the two
 * calls the hook answers from the templates and passes unknown keys to the hook it replaced.
 */
#include "hosts/max/MaxTemplatePanels.h"

#include <new>

#include "core/edit/panel/UVUtilRows.h"
#include "core/edit/panel/UtilPanels.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/Choice.h"
#include "core/tools/panel/ToolPanels.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxNumPanel.h"

#define KALDO_MAX_DECLARE_TEMPLATE(X)                           \
    class MaxNumPanel_##X : public MaxNumPanel {                \
    public:                                                     \
        MaxNumPanel_##X();                                      \
        ~MaxNumPanel_##X() override;                            \
        ClassDesc2* ClassDescP() const { return m_class_desc; } \
                                                                \
    private:                                                    \
        ClassDesc2* m_class_desc;                               \
    };
// Gives each class its own panel type, which remembers the class description its parameter block
// is built for. In the constructors below, the rows are added before BuildParamBlockDesc runs,
// since the description ends the construction.
KALDO_MAX_TEMPLATES(KALDO_MAX_DECLARE_TEMPLATE)
#undef KALDO_MAX_DECLARE_TEMPLATE

#define KALDO_MAX_DEFINE_TEMPLATE(X)                                                                    \
    MaxNumPanel_##X::MaxNumPanel_##X() : MaxNumPanel(Crc64OfName(#X)), m_class_desc(X##_GetClassDesc()) \
    {                                                                                                   \
        Add##X##Rows(*this);                                                                            \
        BuildParamBlockDesc(m_class_desc);                                                              \
    }                                                                                                   \
    MaxNumPanel_##X::~MaxNumPanel_##X() = default;
KALDO_MAX_TEMPLATES(KALDO_MAX_DEFINE_TEMPLATE)
#undef KALDO_MAX_DEFINE_TEMPLATE

namespace {

struct TemplateRow {
    const char* name;
    unsigned long long key;
    MaxNumPanel* (*make)();
    MaxRowsFn rows;
};

// Gives the differing constructors one function type, so the table can hold them as plain
// pointers. A failed allocation gives null.
template <class P>
MaxNumPanel* Make()
{
    return new (std::nothrow) P();
}

#define KALDO_MAX_TEMPLATE_ROW(X) {#X, Crc64OfName(#X), &Make<MaxNumPanel_##X>, &Add##X##Rows},
constexpr TemplateRow kTemplates[] = {KALDO_MAX_TEMPLATES(KALDO_MAX_TEMPLATE_ROW)};
#undef KALDO_MAX_TEMPLATE_ROW
// Stops the build when a class is added to or removed from the list without changing
// kMaxTemplateCount, which also sizes s_templates.
static_assert(sizeof kTemplates / sizeof kTemplates[0] == kMaxTemplateCount);

MaxNumPanel* s_templates[kMaxTemplateCount] = {};
Choice::NumPanelHook s_previous = nullptr;
InstalledToolPanels s_tool_panels;
bool s_built = false;

ObjPanel* MaxNumPanelHook(unsigned long long key)
{
    // A key whose slot is empty is passed to the previous hook just like a key that is not in the
    // table.
    if (MaxNumPanel* p = MaxTemplatePanelOf(key)) return p;
    return s_previous ? s_previous(key) : nullptr;
}

}  // namespace

void BuildMaxTemplatePanels()
{
    if (s_built) return;
    s_built = true;
    // The utilities' working-panel operations come with the tool layer's install; its two
    // descriptions stay behind the templates' hook.
    s_tool_panels = InstallToolPanels();
    for (int i = 0; i < kMaxTemplateCount; ++i) s_templates[i] = kTemplates[i].make();
    // Installed last, so the hook cannot be asked while the array is still being filled.
    s_previous = Choice::SetNumPanelHook(&MaxNumPanelHook);
}

void DestroyMaxTemplatePanels()
{
    if (!s_built) return;
    // The hook goes before the templates do; otherwise a lookup could return a deleted panel.
    Choice::SetNumPanelHook(s_previous);
    s_previous = nullptr;
    RestoreToolPanels(s_tool_panels);
    s_tool_panels = InstalledToolPanels();
    for (int i = kMaxTemplateCount - 1; i >= 0; --i) {
        delete s_templates[i];
        s_templates[i] = nullptr;
    }
    s_built = false;
}

MaxNumPanel* MaxTemplatePanelOf(unsigned long long classKey)
{
    for (int i = 0; i < kMaxTemplateCount; ++i)
        if (kTemplates[i].key == classKey) return s_templates[i];
    return nullptr;
}

MaxNumPanel* MaxTemplatePanelAt(int i) { return i >= 0 && i < kMaxTemplateCount ? s_templates[i] : nullptr; }

MaxRowsFn MaxTemplateRowsAt(int i, unsigned long long& classKey, const char*& name)
{
    // Outside the range both output arguments keep their values. Inside it the answer comes from
    // the constant table, so it needs no earlier build.
    if (i < 0 || i >= kMaxTemplateCount) return nullptr;
    classKey = kTemplates[i].key;
    name = kTemplates[i].name;
    return kTemplates[i].rows;
}
