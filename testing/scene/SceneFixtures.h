// What the scene tests drive a scene with: a test event and its builder ("press at (x, y) in
// Top"), scripted tools, registered test choices (a tool object, a modifier, a utility recording
// Modify), and a reset of the options tree and the legacy options record.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/curves/tests/TestHostMaterial.h"
#include "core/foundation/Crc.h"
#include "core/mesh/FaceQuadElem.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/BEvent.h"
#include "core/scene/Choice.h"
#include "core/scene/GObj.h"
#include "core/scene/SceneTool.h"
#include "core/scene/Ucs.h"
#include "testing/viewport/RecViewport.h"

#include <set>
#include <string>
#include <vector>

// The keys of classes of higher layers that the scene asks for, as registered bases of the test
// classes that stand for them.
struct CsToolKeyOnly {
    static constexpr unsigned long long kShortKey = Crc64OfName("CsTool");
};
struct UtilKeyOnly {
    static constexpr unsigned long long kShortKey = Crc64OfName("Util");
};
struct KaldoObjKeyOnly {
    static constexpr unsigned long long kShortKey = Crc64OfName("KaldoObj");
};

// The host's event: the host's own snapped point is the event's output point, lengths unsnapped.
class RecEvent : public BEvent {
public:
    void SnapPlatfLenght(double&) const override {}
    Vec3<double> SnapPlatfPnt() const override { return outPnt; }
};

// The view kinds of the tests.
enum RecView : int { VIEW_RIGHT = 0, VIEW_TOP = 1, VIEW_FRONT = 2 };

// ev becomes an event of type t at the view-plane point (x, y) of an axis view of v (pixel size
// 0.01): the viewport is set up as that view and the ray runs along its depth axis.
void SetEventAt(BEvent& ev, RecViewport& v, e_MouseEventType t, double x, double y, RecView view = VIEW_TOP);

// A tool whose mouse entries log "down", "up", "move", "hover" (and Draw "draw", Reset "reset")
// and answer the code set for them.
class ScriptedTool : public SceneTool {
    KALDO_CELL_KEYS(ScriptedTool, HCell)
public:
    void Reset() override;
    bool IsPhased() const override { return m_phased; }
    bool CalcToolCSys(CSys<double>&) const override { return false; }
    void Draw(Viewport&) override { m_log.push_back("draw"); }
    int MouseHover(BEvent&) override;
    int MouseDown(BEvent&, Scene&) override;
    int MouseUp(BEvent&, Scene&) override;
    int MouseMove(BEvent&, Scene&) override;

    bool m_phased = false;
    int m_answer = 7;
    std::vector<std::string> m_log;
};

// A construction tool as the scene sees it: its class derives from "CsTool"'s key; it has a work
// UCS and a settable depth.
class ScriptedCsTool : public ScriptedTool {
    KALDO_CELL_KEYS(ScriptedCsTool, CsToolKeyOnly)
public:
    const Ucs* WorkUcsC() const override { return &m_workUcs; }
    Ucs* WorkUcsM() override { return &m_workUcs; }
    bool IsDepthZero() const override { return m_depthZero; }

    Ucs m_workUcs;
    bool m_depthZero = false;
};

// A quad host whose every element is a face (the Cinema 4D and 3ds Max form of the elements); its
// new materials are the test host's material class.
class TestQuadElements : public FaceQuadElem {
public:
    BMaterial* NewMat(const char* name, const Vec3<double>& colour) const override
    {
        return TestHostMaterial::Make(name, colour);
    }
};

// The elements of a test object, made before its GObj part.
struct TestObjElements {
    TestQuadElements m_elemHolder;
};

// A registered object class with a scripted tool (a construction tool unless told otherwise), its
// suggestion settings and a start note. Parents it accepts are named in m_accept (and no parent).
class TestToolObj : private TestObjElements, public GObj {
    KALDO_CELL_KEYS(TestToolObj, GObj)
public:
    TestToolObj();
    static Cell* Create() { return new TestToolObj(); }

    // The tool becomes a plain scripted tool (not a construction tool), or none.
    void UsePlainTool();
    void UseNoTool() { m_tool.ResetObj(); }
    ScriptedTool* ToolP() const { return m_tool.Obj(); }
    ScriptedCsTool* CsToolP() const { return dynamic_cast<ScriptedCsTool*>(m_tool.Obj()); }

    const SceneTool* Tool() const override { return m_tool.Obj(); }
    SceneTool* ToolM() override { return m_tool.Obj(); }
    int CalcSuggestSelMethod() const override { return m_method; }
    bool IsSuggestValid(SSlave<Wrap>& w) const override;
    bool IsSuggestNecessary() const override { return m_necessary; }
    bool IsLinkMe() const override { return m_linkMe; }
    const char* StartNote() const override { return m_startNote; }
    const char* SuggestNoteB() const override { return m_noteB; }
    bool SyncPlatfCSys(const CSys<double>& cs, e_SyncNodeCSys mode) override;

    SObject<ScriptedTool> m_tool;
    int m_method = 0;
    bool m_necessary = false;
    bool m_linkMe = false;
    const char* m_startNote = nullptr;
    const char* m_noteB = nullptr;
    std::set<std::string> m_accept;
    // The SyncPlatfCSys calls: their modes.
    std::vector<int> m_syncModes;
};

// An object whose tool is not a construction tool.
class TestPlainToolObj : public TestToolObj {
    KALDO_CELL_KEYS(TestPlainToolObj, TestToolObj)
public:
    TestPlainToolObj() { UsePlainTool(); }
    static Cell* Create() { return new TestPlainToolObj(); }
};

// A modifier object: it changes its parent's mesh instead of having geometry of its own.
class TestModifierObj : public TestToolObj {
    KALDO_CELL_KEYS(TestModifierObj, TestToolObj)
public:
    static Cell* Create() { return new TestModifierObj(); }
    bool IsModify() const override { return true; }
};

// A product mesh object as the scene sees it: its class derives from "KaldoObj"'s key; it counts
// the tag refreshes and the panel map writes, and may answer a system of its own.
class TestKaldoObj : public TestToolObj {
    KALDO_CELL_KEYS(TestKaldoObj, KaldoObjKeyOnly)
public:
    static Cell* Create() { return new TestKaldoObj(); }
    void RefreshTagsFromGeom() override { ++m_tagRefreshes; }
    void ForceWriteToParamMap() override { ++m_mapWrites; }
    bool CalcObjCSys(CSys<double>& cs) override
    {
        if (m_hasCSys) cs = m_ownCSys;
        return m_hasCSys;
    }

    int m_tagRefreshes = 0;
    int m_mapWrites = 0;
    bool m_hasCSys = false;
    CSys<double> m_ownCSys = CSys<double>::World();
};

// A registered utility class (its registered base is "Util"'s key) that counts Modify and Reset.
class TestUtil : public Choice {
    KALDO_CELL_KEYS(TestUtil, UtilKeyOnly)
public:
    static Cell* Create() { return new TestUtil(); }
    void Modify() override { ++m_modifies; }
    void Reset() override { ++m_resets; }

    int m_modifies = 0;
    int m_resets = 0;
};

// A registered choice that is neither an object nor a utility.
class TestPlainChoice : public Choice {
    KALDO_CELL_KEYS(TestPlainChoice, Choice)
public:
    static Cell* Create() { return new TestPlainChoice(); }
};

// A handle on a choice (a choice is its own master).
inline SSlave<Choice> ChoiceSL(Choice* c)
{
    SSlave<Choice> h;
    h = c;
    return h;
}

// The test classes above, for a test executable's AddTestCellClasses.
void AddSceneFixtureClasses(CellClassList& list);

// For its scope: a fresh options tree and legacy record (both default), the previous ones back
// afterwards.
class OptionsReset {
public:
    OptionsReset();
    OptionsReset(const OptionsReset&) = delete;
    OptionsReset& operator=(const OptionsReset&) = delete;
    ~OptionsReset();

    // An item of "SnapData".
    Tag* Snap(const char* name) const;

private:
    Opt* m_prevOpt;
    OPTIONS* m_prevOptions;
};
