// st_FrameIITestData: a test-only classic tool of the standard record (out, in, gobj, snap, a
// PointTool, test, dirty) on the tool frame, with a form of a three-entry choice, a distance and
// a button; a test command over the one-layer precondition and a command edit; a test command
// with a modal form. None is in the server table. Members record their destruction in
// FrameTestOrder(); the build adds one point at the tool's point handle.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/lightwave/tests/FrameTestTool.h"
#include "testing/lightwave/XPanelConformance.h"

// A tool that counts its resets in FrameIIState().
template <class B>
struct ResetCounted : Recorded<B> {
    void Reset() override;
};

struct st_FrameIITestData {
    Recorded<LwElements>* out;
    Recorded<LwElements>* in;
    Recorded<GObj>* gobj;
    Recorded<CSnap>* snap;
    ResetCounted<PointTool>* tool;
    int test;
    int dirty;
};

// The form's controls and a divider hint's id the form lacks.
inline constexpr std::uint32_t kFrameIIMode = 0x8000, kFrameIIWidth = 0x8001, kFrameIIReset = 0x8002,
                               kFrameIIAbsent = 0x8FFF;
inline constexpr int kFrameIIModeCount = 3;
// The form's values (module-wide: the record holds the frame's members only) and the presses.
struct FrameIIValues {
    int mode;
    double width;
    int presses;
    int builds;
    int resets;
};
FrameIIValues& FrameIIState();
// The form's conformance table (its set cases also seed ClassicFormFuzz).
const XPanelTable& FrameIIFormTable();

template <class B>
void ResetCounted<B>::Reset()
{
    ++FrameIIState().resets;
    B::Reset();
}

int Activate_q_FrameIITest(int version, LwGlobalFunc global, void* local, void* serverData);
// The command: 1 for another version than 3, 2 without its globals; the one-layer check; an edit
// with mode 1 reading the selection of the primary layer; done with no error and flags 0.
int Activate_q_FrameIITestCmd(int version, LwGlobalFunc global, void* local, void* serverData);
// The form command: a type-2 form "Count" (integer) and "Colour" (color) with the change
// notification and the title "Frame II Test", posted modally.
inline constexpr std::uint32_t kFrameIICount = 0x8000, kFrameIIColour = 0x8001;
struct FrameIIFormRun {
    struct Note {
        std::uint32_t cid, vid;
        int event;
    };
    std::vector<Note> notes;  // every notification
    int changes;              // those the command acted on (a value change)
    int posted;               // the post's answer
    int count;                // "Count" read after an OK post
};
FrameIIFormRun& FrameIIFormState();
int Activate_q_FrameIIFormCmd(int version, LwGlobalFunc global, void* local, void* serverData);
