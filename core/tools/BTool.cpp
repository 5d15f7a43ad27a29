// BTool: the registered root of the interactive tools: its tag, cage, buttons, drawing and the
// LightWave handle queries.
#include "core/tools/BTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/foundation/SysIO.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Polys.h"
#include "core/scene/BEvent.h"
#include "core/scene/Choice.h"

#include <cmath>
#include <limits>

namespace {
// Implements what the interactive tools share: the "Fix" tag, the plane buttons, the preview cage,
// drawing and the handle queries. The cage is two parallel arrays, start and end points, which are
// filled and emptied together so that their counts stay equal. Clicks on the plane buttons set the
// group's index, and that index decides what the handle count answers. Handles are held through
// slaves and may be gone, so each loop over them tests for null. Under Cinema 4D the cage is
// neither filled nor drawn.
bool IsCinema4D()
{
    const SysIO* io = sys.ObjDefer();
    return io && io->HostBuild() == SysIO::HostBuild_Cinema4D;
}
}  // namespace

// ---- BButGroup ----

BButGroup::~BButGroup() = default;

bool BButGroup::MouseDownButton(BEvent& event)
{
    // The search stops at the first taker, so where buttons overlap the earlier one in m_buts
    // wins.
    for (int i = 0; i < m_buts.Count(); ++i) {
        UcsBut* b = m_buts[i];
        if (b && b->MouseDown(event)) {
            m_value = i;
            return true;
        }
    }
    // A click that misses also releases the button pressed before, which lets BTool::HndCount
    // report the handles again.
    m_value = -1;
    return false;
}

void BButGroup::Draw(Viewport& v)
{
    for (int i = 0; i < m_buts.Count(); ++i)
        if (const UcsBut* b = m_buts[i]) b->Draw(v);
}

// ---- BTool ----

SSlave<BTool> BTool::SelfSlave() const
{
    SSlave<BTool> s;
    s = this;
    return s;
}

// An override in a derived class is not reached during construction, so a derived class has to add
// its own tags itself.
BTool::BTool() : m_buttons(SelfSlave()) { BTool::AllocTags(); }

BTool::~BTool() = default;

void BTool::AllocTags()
{
    // Adding only to an empty list puts "Fix" at position 0, which kFix relies on, and keeps a
    // second call from adding it twice.
    if (TagCount() == 0) AddValueTag("Fix", new IntCell(0));
}

void BTool::DefaultTags() { FixDefault(); }

void BTool::FixDefault()
{
    Tag* t = TagValueAt(kFix);
    if (!t) return;
    if (int* v = t->IntM()) *v = 0;
    t->Dirty();
    // A value that is itself a cell gets its own tags reset as well.
    if (HCell* h = dynamic_cast<HCell*>(t->Value())) h->DefaultTags();
}

void BTool::Refresh() { HCell::Refresh(); }

void BTool::Reset()
{
    m_cageStarts.ReAlloc(0);
    m_cageEnds.ReAlloc(0);
    SceneTool::Reset();
}

const Choice* BTool::ParentChoiceC() const
{
    // Two steps up: the parent must be a tag and that tag's owner a Choice; anything else gives
    // null.
    const Tag* tag = dynamic_cast<const Tag*>(Parent());
    return tag ? dynamic_cast<const Choice*>(&tag->Owner()) : nullptr;
}

Choice* BTool::ParentChoiceM()
{
    const Tag* tag = dynamic_cast<const Tag*>(Parent());
    return tag ? dynamic_cast<Choice*>(&tag->Owner()) : nullptr;
}

void BTool::Draw(Viewport& v)
{
    if (!IsPhased()) return;
    const bool c4d = IsCinema4D();
    if (!c4d)
        for (int i = 0; i < m_cageStarts.m_count && i < m_cageEnds.m_count; ++i)
            v.DRAW_LINE(m_cageStarts.m_array[i], m_cageEnds.m_array[i], BRUSH_DARK_GREEN);
    m_toolButtons.Draw(v);
    m_buttons.Draw(v);
    for (int i = 0; i < m_hnds.Count(); ++i)
        if (Hnd* h = m_hnds[i] ? m_hnds[i]->Obj() : nullptr) h->Draw(v);
    const Hnd* a = m_activeHnd.Obj();
    // A disabled active handle, or one that cannot be a pivot, gets no red point.
    if (!a || !a->m_enabled || !a->CanBePivot()) return;
    if (c4d) v.DRAW_PNT_PIX(v.CalcPntWorldToPix(a->m_pos), BRUSHSIZE_3, BRUSH_RED);
    else v.DRAW_PNT(a->m_pos, BRUSHSIZE_3, BRUSH_RED);
}

SSlave<UcsBut> BTool::AddBToolButton(int row, int column, e_ButSize size, e_ButType type, int value, const char* text,
                                     Tag& tag)
{
    SSlave<SceneTool> self;
    self = static_cast<const SceneTool*>(this);
    UcsBut* b = NewNoted<UcsBut>(row, column, size, type, value, text, tag, self, nullptr);
    if (!b) return SSlave<UcsBut>();
    b->m_shown = true;
    SSlave<UcsBut> out;
    out = b;
    // If the group cannot store the button, the caller gets an empty slave and not the one already
    // bound.
    if (!m_toolButtons.m_buts.Move(b, 4)) return SSlave<UcsBut>();
    return out;
}

void BTool::ClearGizmoCage()
{
    m_cageStarts.m_count = 0;
    m_cageEnds.m_count = 0;
}

void BTool::AddGizmoCage(const Polys& mesh)
{
    if (IsCinema4D()) return;
    const int np = mesh.pnts.Count();
    for (int p = 0; p < mesh.pols.Count(); ++p) {
        const Pol* pol = mesh.pols[p];
        if (!pol) continue;
        const DynamicArray<int>& c = pol->chain;
        const int n = c.m_count;
        for (int i = 0; i < n; ++i) {
            // The modulo closes the outline: a chain of 4 gives the edges 0-1, 1-2, 2-3 and 3-0.
            const int a = c.m_array[i], b = c.m_array[(i + 1) % n];
            // A damaged chain gives no segment rather than a read outside the points.
            if (a < 0 || a >= np || b < 0 || b >= np) continue;
            const int before = m_cageStarts.m_count;
            m_cageStarts.Add(mesh.pnts.pos.m_array[a], 8);
            // An unchanged count is the sign that the point could not be added. The segments added
            // so far remain.
            if (m_cageStarts.m_count == before) return;
            m_cageEnds.Add(mesh.pnts.pos.m_array[b], 8);
            if (m_cageEnds.m_count == before) {
                // The start point is taken back, since a start without its end would leave the two
                // arrays with different counts.
                m_cageStarts.m_count = before;
                return;
            }
        }
    }
}

BBox<double, false> BTool::CalcBox() const
{
    BBox<double, false> box;
    for (int i = 0; i < m_hnds.Count(); ++i) {
        const Hnd* h = m_hnds[i] ? m_hnds[i]->Obj() : nullptr;
        if (!h) continue;
        if (!box.set) {
            box.set = true;
            // The first live handle seeds both corners, so the box does not take in the corners it
            // was created with.
            box.min = box.max = h->m_pos;
        } else {
            box.AddPnt(h->m_pos);
        }
    }
    return box;
}

double BTool::CalcThresh() const
{
    const BBox<double, false> box = CalcBox();
    // Without handles the box is unset and its diagonal no length.
    if (!box.IsValid()) return kMinThresh;
    const double t = (box.max - box.min).Length() / 10000.0;
    // A diagonal of 5 gives 0.0005. Handles that all lie on one point give 0, which falls back to
    // the minimum, as does an infinite or NaN result.
    return std::isfinite(t) && t > kMinThresh ? t : kMinThresh;
}

int BTool::HndCount() const { return m_toolButtons.m_value < 0 && m_activeHnd ? m_hnds.Count() : 1; }

int BTool::Handle(BEvent& event, Vec3<double>& pos, int) const
{
    const Hnd* a = m_activeHnd.Obj();
    if (!a) return 0;
    pos = event.ray.origin;
    // The highest priority answers as itself (one more would overflow).
    return a->m_priority < std::numeric_limits<int>::max() ? a->m_priority + 1 : a->m_priority;
}
