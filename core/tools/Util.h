// The base of the utilities: the choice that changes scene objects instead of building one (move,
// rotate, scale, mirror, cut, join and the like). The scene's Modify reaches Modify() through the
// focused choice; it applies the utility's Modify(Wrap&, int, Scene&) to every selected object or,
// with nothing selected, to the object whose polygon carries the work UCS. Per selected object a
// utility may keep the host-node clones it made (RefreshWrapClones).
//
// Host branches are asked at run time (SysIO's host build): LightWave drives its utilities from
// its classic tools, so Modify() and Draw do nothing there and no host clones are made.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/SMasterSlave.h"
#include "core/scene/Choice.h"
#include "core/scene/Wrap.h"

class Scene;
class Viewport;

class Util : public Choice {
    KALDO_CELL_KEYS(Util, Choice)
public:
    // The entry of the clone table that Modify(wrap, -1, scene) works on: the object under the
    // work UCS has no selection position, and the table always holds this entry.
    static constexpr int kActiveWrapEntry = 0;

    // The choice part, no scene, an empty clone table, then the tags (those of Choice).
    Util();
    ~Util() override;

    // ---- the utility's own slots, in order ----
    virtual void IniUtil() {}
    // Gives the utility's panel its roots and rows.
    virtual void IniPanel() = 0;
    // The utility works in scene from now on.
    virtual void IniScene(SSlave<Scene> scene);
    // The work on one object: index is its position in the selection, -1 for the object under the
    // work UCS (entry kActiveWrapEntry of the clone table). Nothing here. A utility overriding it
    // adds `using Util::Modify;` so that Modify() stays visible.
    virtual void Modify(Wrap& wrap, int index, Scene& scene);
    // With an empty selection and IsUcsPol, the wrap that holds the work UCS's polygon; else empty.
    virtual SSlave<Wrap> ActiveWrap();
    // The options tree's "UtilMode" (an ec_UtilMode value), shared by all utilities; 0 without the
    // options tree.
    virtual int UtilMode() const;

    // ---- Choice ----
    // Clears the dirty mark, then refreshes every tag and then every child cell.
    void Refresh() override;
    // Choice::Reset (the tool's reset), then the clone table is emptied.
    void Reset() override;
    bool IsTool() const override { return false; }
    // Cinema 4D and 3ds Max: the tool, every live selected wrap, then a cross of 6 pixels in the
    // view frame, brush 6, at the node origin of every valid selected wrap. LightWave: nothing.
    void Draw(Viewport& v, Scene& scene) override;
    const SceneTool* Tool() const override { return nullptr; }
    SceneTool* ToolM() override { return nullptr; }
    // The scene the utility works in: the panels reach it through this.
    Scene* SceneP() const override;
    // Refresh and ResetDrawBuff; without a scene nothing more. The clone table gets max(1, number
    // selected) entries; then Modify(ActiveWrap(), -1, scene) once when there is an active wrap,
    // else Modify(selected wrap i, i, scene) in selection order, skipping entries whose node is
    // gone or no longer valid. LightWave: nothing at all.
    void Modify() final;

    // ---- the utility ----
    // The snapping option "Mode" is 1 or 2 (automatic or fixed UCS), the utility has a tool, and the
    // tool's work UCS lies on a picked polygon.
    bool IsUcsPol() const;
    // Keeps exactly max(0, count) clones of wrap's host node in the clone table's entry (-1 is
    // kActiveWrapEntry). An entry outside the table, or an entry already holding that many,
    // changes nothing. Otherwise the host deletes every clone's node (Cinema 4D, 3ds Max), the
    // entry is emptied and refilled by count calls of wrap.ClonePlatfNode(count); LightWave makes
    // none and leaves empty handles. Answers the entry's count afterwards (0 outside the table).
    int RefreshWrapClones(Wrap& wrap, int entry, int count, Scene& scene);

    // The clone table: per selected object (by selection position) the clones made for it.
    const Container<Container<SSlave<Wrap>>>& ClonesC() const { return m_clones; }

protected:
    SSlave<Scene> m_scene;
    Container<Container<SSlave<Wrap>>> m_clones;
};
