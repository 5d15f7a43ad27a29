// What every panel description shares when it lays out its rows: the path builders (a row's way
// from its root class through tags found by name), the root-only path, recording a row's paths,
// row labels, and the enable condition of one conditional row.
//
// A path builder is a capture-less function filling a TagPath, so that both a row and a condition
// can build the same path again whenever they need it:
//
//   void DistPath(TagPath& p) { BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, DistCell>("Dist")); }
//
// Each step's index comes from its owner's static tag lookup (the class's own tags from the last
// created to the first, then its base's); a name the owner does not know gives index -1, and the
// path then reaches no cell. The text is the root's class name and "(%llx)" of its key, then
// "->", the tag name and "(%llx)" of the value class key per step.
#pragma once

#include "core/cell/model/TagPath.h"
#include "core/gx/panel/ObjPanel.h"

#include <new>

// One step of a path: the class holding the tag, its lookup by name, the name, the value's class.
struct s_PanelPathStep {
    unsigned long long owner;
    int (*find)(const char* name);
    const char* name;
    unsigned long long value;
};

// The owner's static lookup; the option cells' form takes a scratch integer without meaning.
template <class Owner>
int PanelTagIndex(const char* name)
{
    if constexpr (requires { Owner::StatTagFind(name); }) {
        return Owner::StatTagFind(name);
    } else {
        int scratch = 0;
        return Owner::StatTagFind(name, scratch);
    }
}

template <class Owner, class Value>
constexpr s_PanelPathStep PanelStep(const char* name)
{
    return s_PanelPathStep{Owner::kShortKey, &PanelTagIndex<Owner>, name, Value::kShortKey};
}

// At most this many steps below the root (the text form takes the root and four tags).
constexpr int kPanelPathMaxSteps = 4;

// Replaces path by the root's steps (count of them, 1 to kPanelPathMaxSteps); its name becomes the
// last tag's name.
void FillPanelPath(TagPath& path, const char* rootName, unsigned long long rootKey, const s_PanelPathStep* steps,
                   int count);
// Replaces path by the root alone: one step with the root's key, index -1, value key 0 and no
// name; the text is the root's name and key.
void FillRootPath(TagPath& path, const char* rootName, unsigned long long rootKey);

template <class Root, class... Steps>
void BuildPanelPath(TagPath& path, const Steps&... steps)
{
    static_assert(sizeof...(Steps) >= 1 && sizeof...(Steps) <= kPanelPathMaxSteps, "one to four tags");
    const s_PanelPathStep list[] = {steps...};
    FillPanelPath(path, Root::kFullKey, Root::kShortKey, list, int(sizeof...(Steps)));
}

// The root-only path of Root, itself a path builder.
template <class Root>
void BuildRootPath(TagPath& path)
{
    FillRootPath(path, Root::kFullKey, Root::kShortKey);
}

// Builds a row's path and records a copy in the panel's list of tag paths. count only sets by how
// much a full list grows: the number of the row's paths for its first path, 1 for a one-path row
// and for each further path of a multi-path row (recorded right after the first, in argument
// order).
TagPath AddRowPath(ObjPanel& panel, void (*build)(TagPath& path), int count = 1);

// A row label: translated (LabelString: the host's look-up, else LWMakeString) from its English text; the host's
// "$small" marker and the empty text pass unchanged.
const char* RowLabel(const char* english);
// The label of a row whose table gives "tag name": its path's name, untranslated.
const char* TagNameLabel(const TagPath& path);
// Whether the running system is the 3ds Max build (rows only its tables have).
bool IsMaxPanelBuild();
// Whether the running system is the LightWave build, or has no system services (rows its tables
// leave out).
bool IsLightWavePanelBuild();
// Whether the running system is the Cinema 4D build.
bool IsC4dPanelBuild();

// Whether cell is of the class key or a class derived from it, by the class registry; a class
// missing from the registry (a host's or a test's) is walked from its registered base.
bool PanelCellIsOf(const Cell& cell, unsigned long long key);

// The condition of one conditional row: reaches the cell of Build's path through the panel's
// TagPathToCell and applies Test. A path that reaches no cell, or a cell of another class than the
// one Test reads, answers false. It holds no data; every row instantiates its own class.
template <class CellT, void (*Build)(TagPath&), bool (*Test)(const CellT&)>
class EnableIf final : public ConditionBase {
public:
    ConditionBase* Clone() const override { return new (std::nothrow) EnableIf(); }
    bool Condition(ObjPanel& panel) const override
    {
        const Cell& reached = panel.TagPathToCell(Build);
        if (!PanelCellIsOf(reached, CellT::kShortKey)) return false;
        const CellT* cell = dynamic_cast<const CellT*>(&reached);
        return cell && Test(*cell);
    }
};

// The condition wrapper of a row enabled by EnableIf<CellT, Build, Test>.
template <class CellT, void (*Build)(TagPath&), bool (*Test)(const CellT&)>
ConditionWrapper EnabledIf()
{
    return ConditionWrapper(new (std::nothrow) EnableIf<CellT, Build, Test>());
}

// The tests in use: an integer value equal to a constant, an integer value not zero.
template <class CellT, int N>
bool IntEquals(const CellT& cell)
{
    return cell.Int() == N;
}
template <class CellT>
bool IntNotZero(const CellT& cell)
{
    return cell.Int() != 0;
}
