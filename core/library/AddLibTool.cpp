// AddLibTool: buttons by library type, the exclusive markings, the clicks and what the release
// (MouseUp) stores into the settings, and the marking feedback.
#include "core/library/AddLibTool.h"

#include <algorithm>
#include <cmath>

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/foundation/Language.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/gx/viewport/Viewport.h"
#include "core/library/BShapeLibrary.h"
#include "core/options/Options.h"
#include "core/scene/BEvent.h"
#include "core/scene/GObj.h"
#include "core/scene/Hnd.h"

// Turns clicks into measurements for a library shape, driven by the base tool's phase: 1 is placed
// without a marking point, 2 has the first point, 3 has both. ChangeMode resets the tool and
// builds the toggles for the library's type, Refresh lets one newly switched toggle win,
// NextMouseClick and MouseMove supply the points, and MouseUp measures them in the tool's frame,
// writes m_settings and returns to phase 1. DrawHelpers reads the same toggles, phase and points
// and changes none of them. These rows must stay in the order of the enum that starts at
// kBaseBool, because tags are fetched by position.
const s_TagDecl AddLibTool::kTags[] = {
    ValueTag<IntCell, 0>("base_bool"),    ValueTag<IntCell, 0>("int_bool"),       ValueTag<IntCell, 0>("int_axis"),
    ValueTag<IntCell, 0>("int_clr"),      ValueTag<IntCell, 0>("pivot"),          ValueTag<IntCell, 0>("pivot2"),
    ValueTag<IntCell, 0>("pivot_clr"),    ValueTag<IntCell, 0>("dir_up"),         ValueTag<IntCell, 0>("dir_straight"),
    ValueTag<IntCell, 0>("dir_down"),     ValueTag<IntCell, 0>("startend_bool"),  ValueTag<IntCell, 0>("bottom_bool"),
    ValueTag<IntCell, 0>("pattern_bool"), ValueTag<IntCell, 0>("centaxis_bool"),  ValueTag<IntCell, 0>("toolrect_bool"),
    ValueTag<IntCell, 0>("hole_bool"),    ValueTag<IntCell, 0>("hole_rect_line"),
};

namespace {

using V3 = Vec3<double>;

// ((p - o)·a) / (a·a); 0 for a zero axis.
double Proj(const V3& p, const V3& o, const V3& a)
{
    // The result counts in lengths of a: with p - o = (6,0,0) and a = (2,0,0) it is 12 / 4 = 3. It
    // is a plain distance only for a unit axis.
    const double aa = a.Dot(a);
    return aa == 0.0 ? 0.0 : (p - o).Dot(a) / aa;
}

double Ratio(const V3& d, const V3& a)
{
    // Like Proj, but d is already a difference, so no origin is taken off. A zero axis again gives
    // 0 instead of a division by zero.
    const double aa = a.Dot(a);
    return aa == 0.0 ? 0.0 : d.Dot(a) / aa;
}

// The rectangle's other corners for P1, P2 in the plane of x and y.
void RectCorners(const V3& p1, const V3& p2, const V3& x, const V3& y, V3& q1, V3& q2)
{
    // With p1 = (0,0) and p2 = (4,3) the difference is (-4,-3), so q1 = (0,3) and q2 = (4,0).
    // Walking p1, q1, p2, q2 goes round the outline without crossing it, provided x and y are
    // perpendicular. Both corners start from p2, so they take its height off the plane.
    q1 = p2 + x * Ratio(p1 - p2, x);
    q2 = p2 + y * Ratio(p1 - p2, y);
}

// The interval [a, b] merged with every stored one it overlaps or touches; the list sorted by start.
void MergeInterval(DynamicArray<Range<double>>& list, double a, double b)
{
    // The clicks may come in either order. [0,2] and [5,7] with a new pair 6, 2 start as [2,6],
    // grow to [0,6] at the first entry and to [0,7] at the second, leaving one entry.
    Range<double> r{std::min(a, b), std::max(a, b)};
    for (int i = 0; i < list.m_count;) {
        const Range<double> s = list.m_array[i];
        if (s.start <= r.end && s.end >= r.start) {
            r.start = std::min(r.start, s.start);
            r.end = std::max(r.end, s.end);
            // The last entry fills the gap, so i stays put to test it next. One pass is enough
            // while the stored ranges are disjoint: an entry already passed over touches neither r
            // nor the range being absorbed, hence not their union either.
            list.m_array[i] = list.m_array[list.m_count - 1];
            --list.m_count;
        } else {
            ++i;
        }
    }
    list.Add(r, 4);
    // The swap removal above disturbs the order, so the sort has to follow the insertion.
    std::stable_sort(list.m_array, list.m_array + list.m_count,
                     [](const Range<double>& p, const Range<double>& q) { return p.start < q.start; });
}

}  // namespace

// Inside a constructor the virtual call resolves to this class's Reset. m_lib is still null here;
// its owner sets it afterwards, before ChangeMode can build any buttons.
AddLibTool::AddLibTool() { Reset(); }

AddLibTool::~AddLibTool()
{
    m_firstHnd.ResetObj();
    m_secondHnd.ResetObj();
}

int AddLibTool::TagInt(int position) const
{
    // A missing tag reads as 0, which the callers take as a toggle that is off.
    const Tag* t = TagValueAt(position);
    return t ? t->Int() : 0;
}

void AddLibTool::SetTagInt(int position, int value)
{
    // Writes straight into the tag's integer. A missing tag, or one without an integer value, is
    // passed over silently.
    if (Tag* t = TagValueAt(position))
        if (int* v = t->IntM()) *v = value;
}

// The -1 matches none of the type branches in ChangeMode, Refresh or MouseUp, so without a current
// record the type-specific parts are skipped.
int AddLibTool::LibType() const { return m_lib && m_lib->m_current ? m_lib->m_current->kind : -1; }

void AddLibTool::Reset()
{
    m_toolButtons.m_buts.Reset();
    m_toolButtons.m_value = -1;
    for (SSlave<UcsBut>& b : m_buts) b = SSlave<UcsBut>();
    // Only the flags go down; the numbers they stand for keep their last values until a marking
    // writes them again.
    m_settings.baseGiven = m_settings.widthGiven = m_settings.depthGiven = m_settings.openingGiven = false;
    for (DynamicArray<Range<double>>& list : m_settings.intervals) list.m_count = 0;
    m_settings.pivots.m_count = 0;
    m_settings.openingOutline.m_count = 0;
    m_variant = 0;
    m_firstHnd.ResetObj();
    m_secondHnd.ResetObj();
    CsTool::Reset();
}

void AddLibTool::ChangeMode(int index)
{
    // 1.
    Reset();
    // Without a library or records there is no type to build buttons for.
    if (!m_lib || m_lib->m_records.m_count <= 0) return;
    // 2.
    m_lib->ChangeLibIndex_LOCK(index, true);
    // 3.
    const int t = LibType();
    // The type is read after the index change above, since LibType looks at the library's current
    // record. Other types, including -1, get no buttons.
    if (t >= 3 && t <= 9) {
        const auto add = [this](int slot, int row, int column, e_ButSize size, e_ButType type, int value,
                                const char* label, int tag, bool translate = true) {
            // A slot whose tag is missing stays empty; Show and Refresh cope with that.
            Tag* tg = TagValueAt(tag);
            if (!tg) return;
            m_buts[slot] =
                AddBToolButton(row, column, size, type, value, translate ? LWMakeStringOld(label) : label, *tg);
        };
        // Rows run downwards from -1, and r holds the next free one. Types 3 and 4 use rows -1 and
        // -2 first, so their base button sits on -3, the intervals on -4, and r ends at -5.
        int r = -1;
        if (t == 3 || t == 4) {
            add(kButToolRect, -1, 1, BUTSIZE_55X25, BUTTYPE_TOGGLE, 0, "Tool Rect", kToolRectBool);
            add(kButHole, -2, 1, BUTSIZE_55X25, BUTTYPE_TOGGLE, 0, "Hole", kHoleBool);
            // The two choices share one tag and differ in value: 0 and 1 are what MouseUp and
            // DrawHelpers compare kHoleRectLine with. X, Y and Z below share kIntAxis in the same
            // way with 0, 1 and 2.
            add(kButRect, -2, 3, BUTSIZE_55X25, BUTTYPE_CHOICE, 0, "Rectangle", kHoleRectLine);
            add(kButPolyLine, -2, 5, BUTSIZE_55X25, BUTTYPE_CHOICE, 1, "Poly-Line", kHoleRectLine);
            r = -3;
        }
        const char* baseLabel = (t == 5 || t == 6) ? "Fence Axis" : (t == 3 || t == 4) ? "Set Wall" : "Set Base";
        add(kButBase, r, 1, BUTSIZE_55X25, BUTTYPE_TOGGLE, 0, baseLabel, kBaseBool);
        if (t != 7) {
            add(kButInt, r - 1, 1, BUTSIZE_55X25, BUTTYPE_TOGGLE, 0, "Intervals", kIntBool);
            add(kButX, r - 1, 3, BUTSIZE_25, BUTTYPE_CHOICE, 0, "X", kIntAxis);
            add(kButY, r - 1, 4, BUTSIZE_25, BUTTYPE_CHOICE, 1, "Y", kIntAxis);
            add(kButZ, r - 1, 5, BUTSIZE_25, BUTTYPE_CHOICE, 2, "Z", kIntAxis);
            add(kButIntClr, r - 1, 6, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "clr", kIntClr);
            r -= 2;
        } else {
            r -= 1;
        }
        if (t == 7) {
            // This button and the one on the next line occupy the same row and column. Refresh
            // shows the first while there is no pivot and the second once there is one, so they
            // must not be shown together.
            add(kButPivot, r, 1, BUTSIZE_55X25, BUTTYPE_TOGGLE, 0, "Set Pivot", kPivot);
            add(kButUp, r, 1, BUTSIZE_25, BUTTYPE_TOGGLE, 1, "%u", kDirUp, false);
            add(kButStraight, r, 2, BUTSIZE_25, BUTTYPE_TOGGLE, 2, "%s", kDirStraight, false);
            add(kButDown, r, 3, BUTSIZE_25, BUTTYPE_TOGGLE, 2, "%d", kDirDown, false);
            add(kButPivotClr, r, 4, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "clr", kPivotClr);
        } else if (t == 8) {
            add(kButPivot, r, 1, BUTSIZE_55X25, BUTTYPE_TOGGLE, 0, "Set Pivot", kPivot);
            // Same place as Set Pivot; Refresh swaps them when the pivot count goes from 0 to 1.
            add(kButPivot2, r, 1, BUTSIZE_55X25, BUTTYPE_TOGGLE, 1, "Set Pivot2", kPivot2);
            add(kButPivotClr, r, 3, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "clr", kPivotClr);
        } else if (t == 5 || t == 6) {
            // The decrement after use moves down a row only for buttons that are made: type 5 puts
            // Start-End on -5, below Pattern on -4, while type 6 puts it on -4.
            add(kButGround, r--, 1, BUTSIZE_55X25, BUTTYPE_TOGGLE, 0, "Set Ground", kBottomBool);
            if (t == 5) add(kButPattern, r--, 1, BUTSIZE_55X25, BUTTYPE_TOGGLE, 0, "Pattern", kPatternBool);
            add(kButStartEnd, r, 1, BUTSIZE_55X25, BUTTYPE_TOGGLE, 0, "Start-End", kStartEndBool);
        }
    }
    // 4.
    Dirty();
    // Button visibility is worked out there, but only from phase 1 on.
    Refresh();
}

void AddLibTool::ResetHndProcess()
{
    // Switches off the markings alone; choices such as kIntAxis and kHoleRectLine and the clear
    // tags are not in kToggles and keep their values.
    for (int t : kToggles) SetTagInt(t, 0);
}

bool AddLibTool::IsHndProcess() const
{
    for (int t : kToggles)
        if (TagInt(t) != 0) return true;
    return false;
}

void AddLibTool::Show(int slot, bool shown)
{
    // Refresh names slots that the current type may not have built, hence the test.
    if (UcsBut* b = m_buts[slot].Obj()) b->m_shown = shown;
}

void AddLibTool::Refresh()
{
    if (PhaseValue() >= 1) {
        // 1.
        for (int t : kToggles) {
            const Tag* tg = TagValueAt(t);
            // A toggle that was already on but is not dirty loses to a newly switched one. If
            // several are dirty and on, the first in kToggles order stays, because the reset
            // zeroes the later ones before the loop reaches them: kIntBool wins over kHoleBool.
            if (tg && tg->IsDirty() && tg->Int() != 0) {
                ResetHndProcess();
                SetTagInt(t, 1);
            }
        }
        // 2.
        if (m_buts[kButInt]) {
            const bool on = TagInt(kIntBool) != 0;
            // The clear tag acts once: it empties the lists for all axes and is put back to 0,
            // otherwise later refreshes would wipe new intervals too.
            if (on && TagInt(kIntClr) != 0) {
                for (DynamicArray<Range<double>>& list : m_settings.intervals) list.m_count = 0;
                SetTagInt(kIntClr, 0);
            }
            for (int s : {kButX, kButY, kButZ, kButIntClr}) Show(s, on);
        }
        // 3.
        const int type = LibType();
        if (type == 7) {
            // ChangeMode leaves the variant at 0, so the pivot buttons of type 7 stay hidden until
            // the variant is set to 10 and the tool is refreshed.
            if (m_variant == 10) {
                if (TagInt(kPivotClr) != 0) {
                    m_settings.pivots.m_count = 0;
                    SetTagInt(kPivotClr, 0);
                }
                const bool none = m_settings.pivots.m_count == 0;
                Show(kButPivot, none);
                for (int s : {kButUp, kButStraight, kButDown, kButPivotClr}) Show(s, !none);
            } else {
                for (int s : {kButPivot, kButUp, kButStraight, kButDown, kButPivotClr}) Show(s, false);
            }
        }
        // 4.
        if (type == 8) {
            if (TagInt(kPivotClr) != 0) {
                m_settings.pivots.m_count = 0;
                SetTagInt(kPivotClr, 0);
            }
            // Counted after the clear above, so clearing brings Set Pivot back in the same pass.
            // With 0, 1 and 2 pivots the row offers Set Pivot, then Set Pivot2, then only the
            // clear button.
            const int n = m_settings.pivots.m_count;
            Show(kButPivot, n == 0);
            Show(kButPivot2, n == 1);
            Show(kButPivotClr, n >= 1);
        }
        // 5.
        if (m_buts[kButHole]) {
            const bool on = TagInt(kHoleBool) != 0;
            Show(kButRect, on);
            Show(kButPolyLine, on);
        }
    }
    // 6.
    CsTool::Refresh();
}

void AddLibTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    CsTool::FirstMouseClick(event, scene);
    // Set after the base has handled the click, so phase 1 is what the next click finds.
    SetTagInt(kPhase, 1);
}

Hnd* AddLibTool::NewMarkHnd(SObject<Hnd>& slot, const V3& p)
{
    // Both allocations come before anything is linked, so a failure leaves the slot, the handle
    // list and the phase as they were.
    Hnd* h = new (std::nothrow) Hnd(p);
    if (!h) return nullptr;
    SSlave<Hnd>* s = new (std::nothrow) SSlave<Hnd>();
    if (!s) {
        delete h;
        return nullptr;
    }
    h->m_pos = h->m_downPos = p;
    // The slot owns the handle; the list entry and m_activeHnd only refer to it. ConsumePoints
    // deletes through the slots for that reason.
    slot.SetObj(h);
    *s = static_cast<const Hnd*>(h);
    m_hnds.Move(s, 4);
    m_activeHnd = static_cast<const Hnd*>(h);
    return h;
}

void AddLibTool::NextMouseClick(BEvent& event, Scene& scene)
{
    CsTool::NextMouseClick(event, scene);
    // Without a marking switched on, clicks go to the base alone and the phase does not advance.
    if (!IsHndProcess()) return;
    const int phase = PhaseValue();
    if (phase == 1) {
        // The phase moves on only if the handle was made, so phase 2 implies a valid m_firstPnt.
        if (Hnd* h = NewMarkHnd(m_firstHnd, event.CalcSnapOut())) {
            SetTagInt(kPhase, 2);
            m_firstPnt = h->m_pos;
        }
    } else if (phase == 2) {
        if (Hnd* h = NewMarkHnd(m_secondHnd, event.CalcSnapOut())) {
            SetTagInt(kPhase, 3);
            m_secondPnt = h->m_pos;
        }
    } else if (phase == 3) {
        // With both points set a further click makes no new handle.
        const int n = m_hnds.Count();
        if (const Hnd* last = n > 0 && m_hnds[n - 1] ? m_hnds[n - 1]->Obj() : nullptr) m_secondPnt = last->m_pos;
    }
}

int AddLibTool::MouseMove(BEvent& event, Scene& scene)
{
    if (const int r = CsTool::MouseMove(event, scene)) return r;
    const int phase = PhaseValue();
    const int n = m_hnds.Count();
    // New handles are appended, so the last entry is the point placed most recently: the first
    // point in phase 2, the second in phase 3.
    const Hnd* last = n > 0 && m_hnds[n - 1] ? m_hnds[n - 1]->Obj() : nullptr;
    if (phase == 3 && last) m_secondPnt = last->m_pos;
    else if (phase == 2 && last) m_firstPnt = last->m_pos;
    return m_activeHnd ? 9 : 0;
}

void AddLibTool::ConsumePoints()
{
    // The handles are deleted first, which empties their list entries; only then can
    // ShrinkContEmpty drop them. m_firstPnt and m_secondPnt are left unchanged.
    m_firstHnd.ResetObj();
    m_secondHnd.ResetObj();
    ShrinkContEmpty(m_hnds);
    SetTagInt(kPhase, 1);
}

int AddLibTool::MouseUp(BEvent& event, Scene& scene)
{
    // A release that the base has used itself does not trigger a marking.
    if (CsTool::MouseUp(event, scene) != 0) return 9;
    CSys<double> cs;
    if (!CalcToolCSys(cs)) return 9;
    const V3& o = cs.origin;
    const V3 &x = cs.I, &y = cs.J, &z = cs.K;
    // Taken before any marking consumes them.
    const int phase = PhaseValue();
    const bool one = phase > 1, two = phase > 2;
    const V3 p1 = m_firstPnt, p2 = m_secondPnt;
    // Consumes the points only when there are enough of them. After one click a two-point marking
    // gets false here, and the first point waits for the second click.
    const auto act = [&](bool enough) {
        if (!enough) return false;
        ConsumePoints();
        return true;
    };
    Shape3dSettings& s = m_settings;
    // 1.
    if (TagInt(kHoleBool) != 0) {
        if (TagInt(kHoleRectLine) == 1) {
            if (act(one)) {
                // Every release adds one vertex. Clicking A, B, C and A again closes the outline,
                // and a following click D finds first and last equal, empties the list and starts
                // over with D.
                const int n = s.openingOutline.m_count;
                if (n > 1 && s.openingOutline.m_array[0] == s.openingOutline.m_array[n - 1])
                    s.openingOutline.m_count = 0;
                s.openingOutline.Add(p1, 8);
            }
        } else if (TagInt(kHoleRectLine) == 0 && act(two)) {
            // The old outline goes even when both points coincide, so two clicks on one spot clear
            // it. The rectangle is stored as five points with p1 repeated, which the poly-line
            // branch recognises as closed.
            s.openingOutline.m_count = 0;
            if (p1 != p2) {
                V3 q1, q2;
                RectCorners(p1, p2, x, y, q1, q2);
                for (const V3& p : {p1, q1, p2, q2, p1}) s.openingOutline.Add(p, 8);
            }
        }
    }
    // 2.
    if (TagInt(kToolRectBool) != 0 && act(two)) {
        // As with the outline, coinciding points leave the extent empty. The toggle stays on, so
        // another pair replaces this one.
        s.extentPoints.m_count = 0;
        if (p1 != p2) {
            s.extentPoints.Add(p1, 2);
            s.extentPoints.Add(p2, 2);
        }
    }
    // 3.
    if (TagInt(kIntBool) != 0 && act(two)) {
        const int axis = TagInt(kIntAxis);
        double a = 0.0, b = 0.0;
        if (axis >= 0 && axis <= 2) {
            const V3& dir = axis == 0 ? x : axis == 1 ? y : z;
            a = Proj(p1, o, dir);
            b = Proj(p2, o, dir);
        }
        // Spans within the tolerance are dropped, though their points are already consumed. An
        // axis outside 0 to 2 stores nothing. Heights 5 and 2 along Z end up as [2,5] in
        // intervals[2].
        if (std::fabs(b - a) > event.PlaneTol() && axis >= 0 && axis <= 2) MergeInterval(s.intervals[axis], a, b);
    }
    // 4.
    if (TagInt(kBaseBool) != 0) {
        const int type = LibType();
        // Only this variant of types 3 and 4 needs two levels: heights 0 and 3 give base 3 and
        // lower 0. In the other cases one click sets both to the same height.
        if ((type == 3 || type == 4) && m_variant == 1) {
            if (act(two)) {
                const double a = Proj(p1, o, z), b = Proj(p2, o, z);
                s.base = std::max(a, b);
                s.lower = std::min(a, b);
                s.baseGiven = true;
                SetTagInt(kBaseBool, 0);
            }
        } else if (act(one)) {
            s.base = s.lower = Proj(p1, o, z);
            s.baseGiven = true;
            SetTagInt(kBaseBool, 0);
        }
    }
    // 5.
    if ((TagInt(kPivot) || TagInt(kPivot2) || TagInt(kDirUp) || TagInt(kDirStraight) || TagInt(kDirDown)) && act(one)) {
        const Ucs* ucs = WorkUcsC();
        // Without a work plane the point is used as clicked and world Z serves as the normal.
        // Otherwise q is p1 moved along the normal onto the plane.
        V3 n(0.0, 0.0, 1.0), q = p1;
        if (ucs) {
            n = ucs->m_csys.K;
            n.Normalize();
            intersectLinePlaneNorm(q, p1, n, ucs->m_csys.origin, n);
        }
        for (int t : {kPivot, kPivot2}) {
            if (TagInt(t) == 0) continue;
            SetTagInt(t, 0);
            s.pivots.Add(q, 4);
            Dirty();
        }
        if (s.pivots.m_count > 0) {
            // The offset equals the distance to the first pivot, so up and down slope at 45
            // degrees within the plane's setting. Pivot (0,0,0) and q = (3,4,0) give d = 5, hence
            // (3,4,5) for up, (3,4,0) for straight and (3,4,-5) for down.
            const double d = (s.pivots.m_array[0] - q).Length();
            if (TagInt(kDirUp) != 0) {
                SetTagInt(kDirUp, 0);
                s.pivots.Add(q + n * d, 4);
            }
            if (TagInt(kDirStraight) != 0) {
                SetTagInt(kDirStraight, 0);
                s.pivots.Add(q, 4);
            }
            if (TagInt(kDirDown) != 0) {
                SetTagInt(kDirDown, 0);
                s.pivots.Add(q - n * d, 4);
            }
        }
        // The pivot count may have changed, and with it the buttons to show.
        Refresh();
    }
    // The X range of the two points, the toggle off.
    const auto rangeX = [&](int tag, double& lo, double& hi, bool& given) {
        // The toggle is tested before act, so an inactive range cannot consume points meant for
        // another marking.
        if (TagInt(tag) == 0 || !act(two)) return;
        const double a = Proj(p1, o, x), b = Proj(p2, o, x);
        lo = std::min(a, b);
        hi = std::max(a, b);
        given = true;
        SetTagInt(tag, 0);
    };
    // 6.
    rangeX(kStartEndBool, s.left, s.right, s.widthGiven);
    // 7.
    if (TagInt(kBottomBool) != 0 && act(one)) {
        // One click is enough: only the start of the depth is measured, along the frame's Y.
        s.depthStart = Proj(p1, o, y);
        s.depthGiven = true;
        SetTagInt(kBottomBool, 0);
    }
    // 8.
    rangeX(kPatternBool, s.openingStart, s.openingEnd, s.openingGiven);
    // 9.
    if (TagInt(kCentAxisBool) != 0 && act(one)) {
        s.base = s.lower = Proj(p1, o, z);
        s.baseGiven = true;
        SetTagInt(kCentAxisBool, 0);
    }
    return 9;
}

void AddLibTool::Draw(Viewport& v)
{
    if (IsPhased()) CsTool::Draw(v);
}

void AddLibTool::DrawHelpers(Viewport& v)
{
    CSys<double> cs;
    if (!IsPhased() || !CalcToolCSys(cs)) return;
    const int phase = PhaseValue();
    const V3 p1 = m_firstPnt, p2 = m_secondPnt;
    const V3 &x = cs.I, &y = cs.J;
    const auto point = [&v](const V3& p) { v.DRAW_PNT(p, BRUSHSIZE_2, BRUSH_GREEN); };
    const auto axis = [&v](const V3& p, const V3& d) { v.DRAW_AXIS(p, p + d, BRUSH_DARK_GREEN); };
    const auto rect = [&](const V3& q1, const V3& q2) {
        v.DRAW_LINE(p1, q1, BRUSH_DARK_GREEN);
        v.DRAW_LINE(q1, p2, BRUSH_DARK_GREEN);
        v.DRAW_LINE(p2, q2, BRUSH_DARK_GREEN);
        v.DRAW_LINE(q2, p1, BRUSH_DARK_GREEN);
    };
    // 1.
    if (TagInt(kIntBool) != 0) {
        const int a = TagInt(kIntAxis);
        for (int k = 0; k < 2; ++k) {
            // The first point needs phase 2 and the second phase 3, so a point not yet clicked is
            // not drawn.
            if (phase <= k + 1) break;
            const V3& p = k == 0 ? p1 : p2;
            point(p);
            // The guides run across the measured axis and so show where the interval ends: along Y
            // for an X interval, along X for a Y interval, along both for Z.
            if (a == 2) {
                axis(p, x);
                axis(p, y);
            } else if (a == 1) {
                axis(p, x);
            } else if (a == 0) {
                axis(p, y);
            }
        }
    }
    // 2.
    if ((TagInt(kBaseBool) != 0 || TagInt(kCentAxisBool) != 0) && v.IsUcsSide(cs) && phase > 1) {
        axis(p1, y);
        return;
    }
    // 3.
    if (TagInt(kToolRectBool) != 0 && phase > 2) {
        // The tool's own frame takes precedence for the rectangle's directions; the calculated one
        // stands in when there is none.
        const CSys<double>* own = m_toolCSys.Obj();
        const V3& ox = own ? own->I : x;
        const V3& oy = own ? own->J : y;
        V3 q1, q2;
        RectCorners(p1, p2, ox, oy, q1, q2);
        for (const V3& p : {p1, p2, q1, q2}) v.DRAW_CROSS_SCR(p, 6, BRUSH_GREEN);
        rect(q1, q2);
    }
    // 4.
    if ((TagInt(kStartEndBool) != 0 || TagInt(kPatternBool) != 0) && phase > 1) {
        point(p1);
        axis(p1, y);
        return;
    }
    // 5.
    if (TagInt(kBottomBool) != 0 && phase > 1) {
        point(p1);
        axis(p1, x);
        return;
    }
    // 6.
    if (TagInt(kHoleBool) != 0) {
        const VectorArray<V3, double>& outline = m_settings.openingOutline;
        // Two points are needed for a preview, the same as for storing the rectangle in MouseUp.
        if (TagInt(kHoleRectLine) == 0 && phase >= 3) {
            V3 q1, q2;
            RectCorners(p1, p2, x, y, q1, q2);
            rect(q1, q2);
        } else if (TagInt(kHoleRectLine) == 1 && phase > 1 && outline.m_count > 0) {
            const int n = outline.m_count;
            point(outline.m_array[0]);
            const bool closed = n > 1 && outline.m_array[0] == outline.m_array[n - 1];
            // Previews the two edges that the pending vertex would add, to the start and to the
            // end of the outline. A closed outline gets none, as the next vertex begins a new one.
            if (!closed) {
                v.DRAW_LINE(p1, outline.m_array[0], BRUSH_DARK_GREEN);
                v.DRAW_LINE(p1, outline.m_array[n - 1], BRUSH_DARK_GREEN);
            }
        }
    }
}

void AddLibTool::RefreshToolBoxFromScene(GObj* obj)
{
    const Ucs* ucs = WorkUcsC();
    if (!obj || !ucs || !IsPhased()) return;
    const CSys<double>& u = ucs->m_csys;
    BBox2D<double, false> box;
    const auto add = [&](const V3& p) {
        const Vec2<double> q((p - u.origin).Dot(u.I), (p - u.origin).Dot(u.J));
        // The first point opens the box as a single point, so the plane's origin is not included
        // unless the object covers it.
        if (!box.set) box.Set2Pnt(q, q);
        else box.AddPnt(q);
    };
    const Polys& mesh = obj->m_polys;
    for (int i = 0; i < mesh.pnts.Count(); ++i) add(mesh.pnts.pos[i]);
    for (int i = 0; i < mesh.insts.Count(); ++i) {
        if (!mesh.insts[i]) continue;
        add(mesh.insts[i]->boxWorld.min);
        add(mesh.insts[i]->boxWorld.max);
    }
    // An object without points or instances leaves the area as an unset box.
    m_hndArea = box;
}
