// st_FrameTestData: a test-only classic tool over PointTool that drives the tool frame (not in
// the server table), and a test command that needs "Info Messages 2". Its members record their
// destruction in FrameTestOrder(); its build adds one point at the tool's point handle.
#pragma once

#include <string>
#include <vector>

#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/PointTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"

std::vector<std::string>& FrameTestOrder();

// A member that records its name in FrameTestOrder() when it goes.
template <class B>
struct Recorded : B {
    using B::B;
    ~Recorded() override { FrameTestOrder().push_back(name ? name : "?"); }
    const char* name = nullptr;
};

struct st_FrameTestData {
    Recorded<LwElements>* elements;
    Recorded<LwElements>* snapElements;
    Recorded<GObj>* gobj;
    Recorded<CSnap>* snap;
    Recorded<PointTool>* tool;
    int test;
    int dirty;
    double offset;  // the form's "Offset"
    int builds;     // builds, and those that read the mesh again
    int rereads;
    int presses;  // "Reset" presses
};

// The form's controls.
inline constexpr unsigned kFrameTestColor = 0x8000, kFrameTestOffset = 0x8001, kFrameTestReset = 0x8002;

// The live record (null once done) and the last record's address even after done.
st_FrameTestData* FrameTestRecord();

int Activate_q_FrameTest(int version, LwGlobalFunc global, void* local, void* serverData);
// A command: 2 without "Info Messages 2", else an information message and 0.
int Activate_q_FrameTestCmd(int version, LwGlobalFunc global, void* local, void* serverData);
