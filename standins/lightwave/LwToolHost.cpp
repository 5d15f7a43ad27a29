// The recording wire draw and the tool-event builder of the stand-in Modeler.
#include "standins/lightwave/LwToolHost.h"

#include <cmath>
#include <cstring>
#include <utility>

// Records wire-draw callbacks compactly and builds tool events from camera vectors. The
// constructor stores the recorder's own address in the access's data, from which the static
// callbacks recover it; they keep the pen position current and append to one record list. A circle
// or text adds its record first, then puts its radius or characters in a side array and notes the
// place in that newest record. Full calls are expanded from the records when somebody reads them.
// The event builders take the view vectors from one shared helper and then fill in the cursor's
// positions.
LwRecWireDraw::LwRecWireDraw()
{
    std::memset(&access, 0, sizeof access);
    access.data = this;
    access.moveTo = &MoveToFn;
    access.lineTo = &LineToFn;
    access.circle = &CircleFn;
    access.text = &TextFn;
    access.axis = kLwAxisPerspective;
    access.pxScale = 0.0;
}

// Expansion resumes at m_read.size(), so after two calls were read and three more recorded, the
// next read expands just the three. The cache may then grow and move, so references and iterators
// taken before new calls must not be kept across that read.
const std::vector<LwRecWireDraw::Call>& LwRecWireDraw::Calls::Read() const
{
    for (std::size_t k = m_read.size(); k < m_recs.size(); ++k) {
        const Rec& r = m_recs[k];
        Call c{r.primitive, {r.pos[0], r.pos[1], r.pos[2]}, r.value, 0.0, std::string()};
        if (r.primitive == Circle) c.radius = m_radii[r.side];
        else if (r.primitive == Text) c.text = m_texts.data() + r.side;
        m_read.push_back(std::move(c));
    }
    return m_read;
}

void LwRecWireDraw::Calls::clear()
{
    m_recs.clear();
    m_radii.clear();
    m_texts.clear();
    // The cache has to go with the records: Read resumes at its size and would otherwise hand out
    // old calls for new records.
    m_read.clear();
    for (int& n : m_count) n = 0;
}

void LwRecWireDraw::Calls::Add(Primitive primitive, const float* pos, int value)
{
    // The side value 0 is a placeholder; circles and texts overwrite it once Add returns.
    m_recs.push_back(Rec{{pos[0], pos[1], pos[2]}, value, 0, primitive});
    ++m_count[primitive];
}

// Scans the compact records, so asking does not expand the cache.
bool LwRecWireDraw::AnyNaN() const
{
    for (const Calls::Rec& r : calls.m_recs)
        if (std::isnan(r.pos[0]) || std::isnan(r.pos[1]) || std::isnan(r.pos[2])) return true;
    for (double r : calls.m_radii)
        if (std::isnan(r)) return true;
    return false;
}

int LwRecWireDraw::Count(Primitive primitive) const
{
    return primitive >= MoveTo && primitive <= Text ? calls.m_count[primitive] : 0;
}

void LwRecWireDraw::MoveToFn(void* data, const float* pos, int lineStyle)
{
    auto* self = static_cast<LwRecWireDraw*>(data);
    std::memcpy(self->m_pen, pos, sizeof self->m_pen);
    self->calls.Add(MoveTo, pos, lineStyle);
}

void LwRecWireDraw::LineToFn(void* data, const float* pos, int mode)
{
    auto* self = static_cast<LwRecWireDraw*>(data);
    std::memcpy(self->m_pen, pos, sizeof self->m_pen);
    self->calls.Add(LineTo, pos, mode);
}

void LwRecWireDraw::CircleFn(void* data, double radius, int mode)
{
    auto* self = static_cast<LwRecWireDraw*>(data);
    Calls& c = self->calls;
    c.Add(Circle, self->m_pen, mode);
    // A radius repeated bit for bit (-0.0 and 0.0 differ) is stored once.
    if (c.m_radii.empty() || std::memcmp(&c.m_radii.back(), &radius, sizeof radius) != 0) c.m_radii.push_back(radius);
    // Radii 5, 5, 7 store two values and give sides 0, 0, 1.
    c.m_recs.back().side = std::uint32_t(c.m_radii.size() - 1);
}

void LwRecWireDraw::TextFn(void* data, const char* text, int justification)
{
    auto* self = static_cast<LwRecWireDraw*>(data);
    Calls& c = self->calls;
    c.Add(Text, self->m_pen, justification);
    // The offset is taken before the characters go in: "ab" followed by "c" gives 0 and 3, the
    // zero after "ab" included.
    c.m_recs.back().side = std::uint32_t(c.m_texts.size());
    const char* t = text ? text : "";
    c.m_texts.insert(c.m_texts.end(), t, t + std::strlen(t) + 1);
}

namespace {
LwVec3 Cross(const LwVec3& a, const LwVec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

void Put(double* out, const LwVec3& v, double f)
{
    for (int i = 0; i < 3; ++i) out[i] = v[i] * f;
}

// The view vectors of a camera; the positions are left to the caller.
LwToolEvent View(int axis, const LwVec3& forward, const LwVec3& up, double pixel, const LwVec3& viewAxis)
{
    LwToolEvent ev;
    std::memset(&ev, 0, sizeof ev);
    Put(ev.viewAxis, viewAxis, 1.0);
    // For the Top view, up (0, 0, 1) cross forward (0, -1, 0) gives (1, 0, 0), so the operand
    // order decides which way is right.
    Put(ev.pixelX, Cross(up, forward), pixel);
    Put(ev.pixelY, up, -pixel);
    Put(ev.viewPlane, forward, 1.0);
    ev.axis = axis;
    return ev;
}
}  // namespace

LwToolEvent LwEventBuilder::Ortho(int axis, const LwVec3& pos, double pixel)
{
    static constexpr LwVec3 kForward[3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    static constexpr LwVec3 kUp[3] = {{0, 1, 0}, {0, 0, 1}, {0, 1, 0}};
    const int k = axis >= 0 && axis <= 2 ? axis : kLwAxisTop;
    const LwVec3& f = kForward[k];
    LwToolEvent ev = View(axis, f, kUp[k], pixel, {-f[0], -f[1], -f[2]});
    Put(ev.rawPos, pos, 1.0);
    Put(ev.snapPos, pos, 1.0);
    return ev;
}

LwToolEvent LwEventBuilder::Perspective(const LwVec3& eye, const LwVec3& forward, const LwVec3& up, double pixel,
                                        double factor, const LwVec3& dir)
{
    LwToolEvent ev = View(kLwAxisPerspective, forward, up, pixel, {-dir[0], -dir[1], -dir[2]});
    const double cosine = dir[0] * forward[0] + dir[1] * forward[1] + dir[2] * forward[2];
    // Dividing by the cosine turns depth into distance along the ray: factor 1000 and pixel 0.01
    // put the plane 10 away, and a ray with cosine 0.5 travels 20 to reach it. The ray must have a
    // positive part along forward.
    const double along = factor * pixel / cosine;
    for (int i = 0; i < 3; ++i) ev.rawPos[i] = ev.snapPos[i] = eye[i] + along * dir[i];
    return ev;
}

LwToolEvent LwEventBuilder::Dragged(LwToolEvent at, const LwVec3& from)
{
    for (int i = 0; i < 3; ++i) at.movement[i] = at.rawPos[i] - from[i];
    return at;
}
