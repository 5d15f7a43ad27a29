// Recording doubles of the scene layer: an undo that logs every call, and scene nodes that stand
// for existing host nodes, keep their parent and log the node operations the core asks for.
#pragma once

#include "core/scene/BUndo.h"
#include "core/scene/Scene.h"
#include "core/scene/Wrap.h"

#include <string>
#include <vector>

// Logs "Begin <name>", "End <text>", "Cancel", "deleted <node>", "node <node>", "mesh <node>";
// nodes by their names when they are RecWraps, "?" otherwise.
class RecUndo : public BUndo {
public:
    void Begin(const char* name, const char* text) override;
    void End(const char* text) override;
    void Cancel() override;
    void WrapWillBeDeleted(Wrap& w) override;
    void WrapNodeWillBeModified(Wrap& w) override;
    void WrapMeshWillBeModified(Wrap& w) override;

    std::vector<std::string> log;
};

// A scene whose undo is a RecUndo.
class RecScene : public Scene {
public:
    BUndo* UndoM() override { return &undo; }
    // Puts choice in focus with suggest as the suggested parent (either may be null).
    void SetFocus(Choice* choice, Wrap* suggest);

    RecUndo undo;
};

// A valid node named name; its parent is kept here. Logs "SetNodeCSys <notify>", "Attach <child>",
// "Detach" (the node operations that reach the base) into its scene's log when given one.
class RecWrap : public Wrap {
public:
    RecWrap(Scene* scene, const char* name, std::vector<std::string>* log = nullptr)
        : Wrap(scene), m_name(name), m_log(log)
    {
    }

    void SetNodeCSys(const CSys<double>& cs, bool notify) override;
    bool IsValid() const override { return m_valid; }
    bool AttachChild(Wrap* child) override;
    bool DetachFromParent() override;
    CSys<double> NodeCSys() const override { return m_cs; }
    SSlave<Wrap> ParentSL() const override { return m_parent; }

    static const char* NameOf(const Wrap& w);

    std::string m_name;
    std::vector<std::string>* m_log;
    bool m_valid = true;
    SSlave<Wrap> m_parent;
    CSys<double> m_cs = Identity();
    // The last system SetNodeCSys received.
    CSys<double> m_set_cs = Identity();

    static CSys<double> Identity();
};
