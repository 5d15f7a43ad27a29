// GeUserArea's drawing and canvas, BaseBitmap's pixels, the dialogs' user-area gadgets,
// iCustomGui and the description GUIs of the stand-in host.
#include "standins/c4d/C4dUserArea.h"

#include <lodepng.h>

#include <algorithm>
#include <cmath>

#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dHost.h"

namespace {
// Maps 0..1 to 0..255 with rounding: 0.5 gives 127.5 and so 128. The negated test also sends NaN
// to 0, which a plain v <= 0 would let through to lround.
uint8_t Byte(Float v)
{
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return uint8_t(std::lround(v * 255));
}
uint8_t Clamp255(Int32 v) { return uint8_t(std::clamp(v, 0, 255)); }
}  // namespace

// ---- BaseBitmap ----
BaseBitmap* BaseBitmap::Alloc() { return NewHostObj<BaseBitmap>(); }

void BaseBitmap::Free(BaseBitmap*& bitmap) { DeleteHostObj(bitmap); }

Bool BaseBitmap::Init(Int32 w, Int32 h, Int32 depth)
{
    // Checked before any member changes, so a refused call leaves the old size and pixels as they
    // were. Both depths are stored as four bytes per pixel.
    if ((depth != 24 && depth != 32) || w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    ResetRgba();
    std::vector<uint8_t>& rgba = RgbaM();
    // ResetRgba zeroes alpha as well; setting every fourth byte (3, 7, 11, ...) makes the new
    // bitmap opaque black.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

const std::vector<uint8_t>& BaseBitmap::Rgba() const
{
    static const std::vector<uint8_t> s_none;
    return m_rgba ? *m_rgba : s_none;
}

// Copy on write: a buffer with another holder is duplicated before it is handed out, so writes
// here do not show up there. Code that changes pixels must come through this method, and code that
// only reads should use Rgba, which never copies.
std::vector<uint8_t>& BaseBitmap::RgbaM()
{
    if (!m_rgba) m_rgba = std::make_shared<std::vector<uint8_t>>();
    else if (m_rgba.use_count() > 1) m_rgba = std::make_shared<std::vector<uint8_t>>(*m_rgba);
    return *m_rgba;
}

// Sizes the buffer from width and height, so these must be set first. It swaps in a new buffer
// instead of clearing the old one, which leaves other holders' pixels alone. A negative side
// counts as 0, and an empty area drops the buffer.
void BaseBitmap::ResetRgba()
{
    const std::size_t n = std::size_t(width < 0 ? 0 : width) * std::size_t(height < 0 ? 0 : height) * 4;
    if (n == 0) m_rgba.reset();
    else m_rgba = std::make_shared<std::vector<uint8_t>>(n, uint8_t(0));
}

void BaseBitmap::SetPixel(Int32 x, Int32 y, Int32 r, Int32 g, Int32 b)
{
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Rows are packed without padding: in a bitmap 10 wide, pixel (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92. The alpha byte after the three colours is left unchanged.
    uint8_t* p = &RgbaM()[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    p[0] = Clamp255(r);
    p[1] = Clamp255(g);
    p[2] = Clamp255(b);
}

// A position outside the bitmap reads as black, which DrawBitmap relies on for source areas that
// reach past the edge. Null outputs are skipped.
void BaseBitmap::GetPixel(Int32 x, Int32 y, UInt16* r, UInt16* g, UInt16* b) const
{
    const bool in = x >= 0 && y >= 0 && x < width && y < height;
    const uint8_t* p = in ? &Rgba()[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4] : nullptr;
    if (r) *r = p ? p[0] : 0;
    if (g) *g = p ? p[1] : 0;
    if (b) *b = p ? p[2] : 0;
}

Bool BaseBitmap::WritePng(const char* path) const
{
    const std::vector<uint8_t>& rgba = Rgba();
    if (!path || rgba.empty()) return false;
    std::vector<uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    // The 24-bit encoder takes tightly packed RGB, so alpha is dropped here.
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return lodepng_encode24_file(path, rgb.data(), unsigned(width), unsigned(height)) == 0;
}

// ---- GeUserArea ----
GeUserArea::~GeUserArea() = default;
Bool GeUserArea::Init() { return true; }
Bool GeUserArea::InitValues() { return true; }
Bool GeUserArea::GetMinSize(Int32&, Int32&) { return false; }
void GeUserArea::DrawMsg(Int32, Int32, Int32, Int32, const BaseContainer&) {}
Bool GeUserArea::InputEvent(const BaseContainer&) { return false; }

void GeUserArea::DrawSetPen(const Vector& colour)
{
    m_pen[0] = Byte(colour.x);
    m_pen[1] = Byte(colour.y);
    m_pen[2] = Byte(colour.z);
}

void GeUserArea::DrawRectangle(Int32 x1, Int32 y1, Int32 x2, Int32 y2)
{
    // Corners may come in either order and both are included. On a canvas 100 wide, x1 = 120 and
    // x2 = 90 fill columns 90 to 99. A rectangle wholly outside gives a start past its end, so the
    // loops do not run.
    const Int32 xa = std::max(std::min(x1, x2), 0), xb = std::min(std::max(x1, x2), m_w - 1);
    const Int32 ya = std::max(std::min(y1, y2), 0), yb = std::min(std::max(y1, y2), m_h - 1);
    for (Int32 y = ya; y <= yb; ++y)
        for (Int32 x = xa; x <= xb; ++x)
            std::copy(m_pen, m_pen + 3, &m_canvas[(std::size_t(y) * std::size_t(m_w) + std::size_t(x)) * 3]);
}

void GeUserArea::DrawBitmap(const BaseBitmap* bmp, Int32 wx, Int32 wy, Int32 ww, Int32 wh, Int32 x, Int32 y, Int32 w,
                            Int32 h, Int32)
{
    // Only unscaled copies are drawn; a differing target size draws nothing and is not counted.
    if (!bmp || ww != w || wh != h || w < 0 || h < 0) return;
    ++bitmapDraws;
    for (Int32 j = 0; j < h; ++j)
        for (Int32 i = 0; i < w; ++i) {
            const Int32 cx = wx + i, cy = wy + j;
            // Clips each pixel to the canvas, so a bitmap placed partly outside still shows its
            // visible part.
            if (cx < 0 || cy < 0 || cx >= m_w || cy >= m_h) continue;
            UInt16 r, g, b;
            bmp->GetPixel(x + i, y + j, &r, &g, &b);
            uint8_t* p = &m_canvas[(std::size_t(cy) * std::size_t(m_w) + std::size_t(cx)) * 3];
            p[0] = uint8_t(r);
            p[1] = uint8_t(g);
            p[2] = uint8_t(b);
        }
}

void GeUserArea::Redraw()
{
    ++redraws;
    // Draws at once, before returning, so a DrawMsg that called Redraw would enter itself again.
    HostDraw(0, 0, m_w - 1, m_h - 1);
}

void GeUserArea::HostAttach(Int32 w, Int32 h)
{
    m_w = std::max(w, 0);
    m_h = std::max(h, 0);
    // Every attach starts from a black canvas of three bytes per pixel; earlier drawing is lost.
    m_canvas.assign(std::size_t(m_w) * std::size_t(m_h) * 3, 0);
}

void GeUserArea::HostDraw(Int32 x1, Int32 y1, Int32 x2, Int32 y2)
{
    // Cleared before each pass so that a state left by the last DrawMsg does not carry over.
    m_offscreen = false;
    DrawMsg(x1, y1, x2, y2, BaseContainer());
}

Bool GeUserArea::WritePng(const char* path) const
{
    if (!path || m_canvas.empty()) return false;
    return lodepng_encode24_file(path, m_canvas.data(), unsigned(m_w), unsigned(m_h)) == 0;
}

// ---- the dialogs' user areas ----
Bool GeModalDialog::AddUserArea(Int32 id, Int32 flags, Int32 initw, Int32 inith)
{
    return Add({kUserArea, id, flags, 0, 0, initw, inith, String(), -1, {}});
}

Bool GeModalDialog::AttachUserArea(GeUserArea& ua, Int32 id, Int32)
{
    // The gadget must have been added with AddUserArea before an area can be attached to its id.
    const Gadget* g = Find(id);
    if (!g || g->kind != kUserArea) return false;
    Int32 w = g->initw, h = g->inith;
    Int32 mw = 0, mh = 0;
    // The area's minimum can only enlarge the gadget: 100 x 20 with a minimum of 80 x 30 becomes
    // 100 x 30.
    if (ua.GetMinSize(mw, mh)) w = std::max(w, mw), h = std::max(h, mh);
    // Comes before Init so the area already has its size and canvas there.
    ua.HostAttach(w, h);
    for (auto& [at, area] : m_userAreas)
        if (at == id) {
            // Attaching to the same id again replaces the earlier area. Only the pointer is kept,
            // so the area must stay alive while the dialog can reach it.
            area = &ua;
            return ua.Init();
        }
    m_userAreas.emplace_back(id, &ua);
    return ua.Init();
}

GeUserArea* GeModalDialog::UserAreaAt(Int32 id) const
{
    for (const auto& [at, area] : m_userAreas)
        if (at == id) return area;
    return nullptr;
}

Bool GeModalDialog::HostInput(Int32 id, const BaseContainer& msg)
{
    GeUserArea* ua = UserAreaAt(id);
    if (!ua) return false;
    // Input the area declines is recorded for the dialog. The answer still is true, as it tells
    // only that an area exists at this id.
    if (!ua->InputEvent(msg)) inputToDialog.push_back(msg);
    return true;
}

// ---- iCustomGui ----
iCustomGui::iCustomGui(const BaseContainer&, const CustomGuiData*) {}
iCustomGui::~iCustomGui() = default;
Bool iCustomGui::Command(Int32 id, const BaseContainer& msg)
{
    baseCommands.push_back(id);
    return SubDialog::Command(id, msg);
}
Bool iCustomGui::SetData(const TriState<GeData>&) { return false; }
TriState<GeData> iCustomGui::GetData() { return TriState<GeData>(); }

Bool iCustomGui::SendParentMessage(const BaseContainer& msg)
{
    // Without a parent the message is dropped and the answer is false; DescriptionGuis::Make
    // passes the parent through HostPlace.
    if (!m_parent) return false;
    m_parent->childMessages.push_back(msg);
    return true;
}

// Converts to GeModalDialog first because reinterpret_cast does not adjust the address. Make casts
// back through the same type, so both places must change together.
CDialog* iCustomGui::Get() { return reinterpret_cast<CDialog*>(static_cast<GeModalDialog*>(this)); }

// ---- the description GUIs ----
void DescriptionGuis::Make(const Description& description)
{
    C4dHost* host = C4dHost::Current();
    if (!host) return;
    for (const Description::Parameter& p : description.Parameters()) {
        const GeData* gui = p.settings.GetDataPointer(DESC_CUSTOMGUI);
        // Parameters without an integer GUI id, or whose id has no registered factory, are passed
        // over and get no GUI.
        if (!gui || gui->GetType() != GeData::kInt) continue;
        const C4dHost::Registration* r = host->Find(C4dHost::kGui, gui->GetInt32());
        CustomGuiData* factory = r ? dynamic_cast<CustomGuiData*>(r->object) : nullptr;
        if (!factory) continue;
        CDialog* dialog = factory->Alloc(p.settings);
        iCustomGui* made = dialog ? static_cast<iCustomGui*>(reinterpret_cast<GeModalDialog*>(dialog)) : nullptr;
        if (!made) continue;
        // Kept together with its factory before layout starts, so the destructor can hand it back
        // to the one that allocated it.
        m_guis.push_back({factory, dialog, made});
        // Placed before CreateLayout and InitValues, so the GUI can already message its parent
        // from either. A parameter id without levels is placed as 0.
        made->HostPlace(p.id.GetDepth() > 0 ? p.id[0].id : 0, &m_parent);
        made->CreateLayout();
        made->InitValues();
    }
}

DescriptionGuis::~DescriptionGuis()
{
    // Frees in reverse order of creation, each through its own factory, so the factories must
    // outlive this object.
    for (auto it = m_guis.rbegin(); it != m_guis.rend(); ++it) it->factory->Free(it->dialog, it->gui);
}
