// InstallerCells: the installer's own cells and the registry of its 142 classes.
#include "installer/InstallerCells.h"

#include <cstring>

#include "core/foundation_cells/FoundationCells.h"
#include "core/gx/GxClasses.h"
#include "core/sort/Compiler.h"

namespace {

struct Row {
    const char* name;
    bool factory;
};
#define KALDO_INSTALLER_ROW(C) {#C, true},
#define KALDO_INSTALLER_ROW_NONE(C) {#C, false},
constexpr Row kRows[] = {KALDO_INSTALLER_CLASSES(KALDO_INSTALLER_ROW, KALDO_INSTALLER_ROW_NONE)};
#undef KALDO_INSTALLER_ROW
#undef KALDO_INSTALLER_ROW_NONE
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

constexpr int ByteCompare(const char* a, const char* b)
{
    while (*a && *a == *b) ++a, ++b;
    return int(static_cast<unsigned char>(*a)) - int(static_cast<unsigned char>(*b));
}

constexpr bool InByteOrder()
{
    for (int i = 1; i < kRowCount; ++i)
        if (ByteCompare(kRows[i - 1].name, kRows[i].name) >= 0) return false;
    return true;
}

constexpr int WithoutFactory()
{
    int n = 0;
    for (const Row& r : kRows) n += r.factory ? 0 : 1;
    return n;
}

static_assert(kRowCount == 142 && WithoutFactory() == 22);
static_assert(InByteOrder(), "the list is in byte order of the names");

unsigned long long HCellKeyStat() { return HCell::kShortKey; }
unsigned long long HPickKeyStat() { return kHPickKey; }

// Every class the list may name: the framework's module lists, the installer's own classes and
// the pick handles by name.
void AddCandidates(CellClassList& all)
{
    AddCellModuleClasses(all);
    AddFoundationCellClasses(all);
    AddGxClasses(all);
    AddCellClass<Installer>(all);
    AddCellClass<InstallPanel>(all);
    AddCellClass<InstallPanel0_Welcome>(all);
    AddCellClass<InstallPanel1_SearchingPlatforms>(all);
    AddCellClass<InstallPanel2_QuickSettings>(all);
    AddCellClass<InstallPanel3_Fix>(all);
    AddCellClass<InstallPanel4_Installation>(all);
    AddCellClass<InstallPanel5_InstallationComplete>(all);
    AddCellClass<InstallPanel5_InstallationComplete_SwitchReport>(all);
    AddCellClass<Installer_Fnc>(all);
    AddCellClass<Installer_Param_Fnc>(all);
    AddCellClass<ec_FilesInstall>(all);
    AddCellClass<ec_MenuInstall>(all);
    all.Add(CellClassEntry{"HPick", kHPickKey, s_CellDescriptor{&Cell::CreateOf<HCell>, &HCellKeyStat}});
    all.Add(CellClassEntry{"ChainHPick", kChainHPickKey, s_CellDescriptor{&Cell::CreateOf<HCell>, &HPickKeyStat}});
    all.Add(CellClassEntry{"PosHPick", kPosHPickKey, s_CellDescriptor{&Cell::CreateOf<HCell>, &HPickKeyStat}});
}

}  // namespace

bool Installer_Param_Fnc::Import(MemBlockReader& reader, double version, CellLinkList* links)
{
    int32_t param = 0;
    if (!IdxCell::Import(reader, version, links) || !reader.ReadNext(param)) return false;
    m_param.m_value = param;
    return true;
}

bool Installer_Param_Fnc::Export(MemBlockWriter& writer, bool withLinks) const
{
    return IdxCell::Export(writer, withLinks) && writer.Add(int32_t(m_param.m_value));
}

InstallPanel::InstallPanel()
{
    AllocTags();
    if (BTag* panel = TagAt(0)) panel->Dirty();
}

void InstallPanel::AllocTags()
{
    if (TagCount() == 0) AddValueTag(kPanelTag, new Cell());
}

void AddInstallerClasses(CellClassList& list)
{
    CellClassList all;
    AddCandidates(all);
    for (const Row& row : kRows) {
        int found = -1;
        for (int i = 0; i < all.Count() && found < 0; ++i)
            if (std::strcmp(all[i].name, row.name) == 0) found = i;
        KALDO_ASSERT(found >= 0, "every class of the installer's list is known");
        if (found < 0) continue;
        CellClassEntry entry = all[found];
        if (!row.factory) entry.descriptor.Create = &CellFactoryMakingNothing;
        list.Add(entry);
    }
}

void RegisterAllCells()
{
    CellClassList list;
    AddInstallerClasses(list);
    for (int i = 0; i < list.Count(); ++i) Cell::RegisterDescriptor(list[i].key, list[i].descriptor);
}
