// The bench of the parametric objects' tests: one host branch's recording scene with a fresh
// options tree and legacy record, the test panel factory and a temporary HOME, into which an
// object is made (by class key through the class table, or handed in when its factory makes
// nothing), given its defaults and initialised, placed on a node, fed through its tool or its
// tags, built, and read back as a mesh.
#pragma once

#include <string>
#include <vector>

#include "core/cell/model/HCell.h"
#include "core/scene/GObj.h"
#include "testing/host/TestSysIO.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolScripts.h"

class QuadElem;

class ObjectBench {
public:
    // The scene answers as branch's host; the test SysIO's host build follows it for the bench's life.
    explicit ObjectBench(ToolBranch branch = ToolBranch::Cinema4D);
    ~ObjectBench();
    ObjectBench(const ObjectBench&) = delete;
    ObjectBench& operator=(const ObjectBench&) = delete;

    // A new object of the class of key from the class table, on a new node named name (under
    // parent when given): DefaultTags, then IniObj. Null when the factory makes no geometry object.
    GObj* Make(unsigned long long key, const char* name = "object", RecWrap* parent = nullptr);
    // The same for an object made by the caller (owned by its node from here on).
    GObj* Adopt(GObj* obj, const char* name = "object", RecWrap* parent = nullptr);
    // An object as it stands (a read one keeps its tags): IniObj, then a new node, whose system
    // the object takes as after a read from the host's document (SyncPlatfCSys mode 0).
    GObj* Place(GObj* obj, const char* name = "object", RecWrap* parent = nullptr);

    // The tag of obj named name (a path through HCell children: "Wall/Width"); null when missing.
    static Tag* TagAt(HCell& obj, const std::string& path);
    // The tag's value set and the tag dirtied; false when the tag holds no such value.
    static bool SetInt(HCell& obj, const std::string& path, int v);
    static bool SetDouble(HCell& obj, const std::string& path, double v);

    // The script played into obj's tool as the branch drives it (the scene's Mouse with obj in
    // focus in Cinema 4D and 3ds Max); the answers. Nothing without a tool.
    std::vector<int> Play(GObj& obj, const EventScript& script);
    // obj focused, then the scene's build.
    bool Build(GObj& obj);

    // The object's polygons as they stand after its refresh.
    static MeshFaces Mesh(const GObj& obj);
    // What the object's elements hold after a build: a quad host's output faces (triangles and
    // quads over its output points) in the winding of the mesh they were written from (the
    // host's own winding is found once by writing an outward unit cube); the faces of other
    // elements as they are.
    static MeshFaces Output(const GObj& obj);
    static MeshFaces Output(const QuadElem& elem);

    TempHome home;
    OptionsReset freshOptions;
    TestPanelFactoryGuard panels;
    ToolTestScene scene;
};
