// The shared parts of panel descriptions: path builders by name, root-only paths, row paths,
// labels and the class check of the row conditions.
#include "core/gx/panel/PanelRows.h"

#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"

#include <cstring>

// Turns tables of steps into the tag paths that tie rows to cells, and answers the label, host and
// class questions asked around them. AddRowPath runs a row's builder and records the path in the
// panel; EnableIf later runs its builder again and uses PanelCellIsOf before casting the cell
// reached. Both fill functions reset the path first, so one TagPath can be filled repeatedly.
void FillPanelPath(TagPath& path, const char* rootName, unsigned long long rootKey, const s_PanelPathStep* steps,
                   int count)
{
    path.Reset();
    path.m_by_name = false;
    path.m_name = "";
    // If execution continues past a failed assertion, missing steps give the root-only path, and a
    // count of 6 keeps the first four steps.
    KALDO_ASSERT(steps && count >= 1 && count <= kPanelPathMaxSteps, "a path has one to four tags");
    if (!steps || count < 1) {
        FillRootPath(path, rootName, rootKey);
        return;
    }
    if (count > kPanelPathMaxSteps) count = kPanelPathMaxSteps;
    // Slots beyond count stay null and 0: a two-step path passes null for names[2] and names[3].
    const char* names[kPanelPathMaxSteps] = {nullptr, nullptr, nullptr, nullptr};
    unsigned long long keys[kPanelPathMaxSteps] = {0, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const s_PanelPathStep& s = steps[i];
        const int index = s.find ? s.find(s.name) : -1;
        path.AddItem(s.owner, index, s.value, s.name);
        path.m_name = s.name ? s.name : "";
        names[i] = s.name ? s.name : "";
        keys[i] = s.value;
    }
    path.SetStringPath(rootName, rootKey, names[0], keys[0], names[1], keys[1], names[2], keys[2], names[3], keys[3]);
}

void FillRootPath(TagPath& path, const char* rootName, unsigned long long rootKey)
{
    path.Reset();
    path.m_by_name = false;
    path.m_name = "";
    path.AddItem(rootKey, -1, 0, "");
    path.SetStringPath(rootName, rootKey);
}

TagPath AddRowPath(ObjPanel& panel, void (*build)(TagPath& path), int count)
{
    TagPath path;
    KALDO_ASSERT(build != nullptr, "every row with a path has its builder");
    if (build) build(path);
    panel.AddTagPath(path, count >= 1 ? count : 1);
    return path;
}

const char* RowLabel(const char* english)
{
    if (!english || !*english) return "";
    if (std::strcmp(english, "$small") == 0) return english;
    return LabelString(english);
}

const char* TagNameLabel(const TagPath& path) { return path.m_name ? path.m_name : ""; }

bool IsMaxPanelBuild()
{
    SysIO* io = sys.ObjDefer();
    return io && io->HostBuild() == SysIO::HostBuild_Max;
}

bool IsLightWavePanelBuild()
{
    SysIO* io = sys.ObjDefer();
    return !io || io->HostBuild() == SysIO::HostBuild_LightWave;
}

bool IsC4dPanelBuild()
{
    SysIO* io = sys.ObjDefer();
    return io && io->HostBuild() == SysIO::HostBuild_Cinema4D;
}

bool PanelCellIsOf(const Cell& cell, unsigned long long key)
{
    const unsigned long long own = cell.ShortKey();
    if (own == key || Cell::IsInherited(own, key)) return true;
    // Reached by registered classes too, but FindDescriptor makes their failed test final; only an
    // unregistered class is judged by its base key.
    return !Cell::FindDescriptor(own) && Cell::IsInherited(cell.BaseShortKey(), key);
}
