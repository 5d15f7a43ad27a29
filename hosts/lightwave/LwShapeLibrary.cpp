// The library control of the classic tools' forms: the grid of thumbnails, its pages and strip,
// the clicks, and the thumbnail drawer over the form's raster functions.
#include "hosts/lightwave/LwShapeLibrary.h"

#include <climits>
#include <cmath>

#include "core/library/OldLibFile.h"
#include "core/options/Options.h"

namespace {

// The page strip's fixed pixels below the arrows and above the lower ones.
constexpr int kStripTop = 12;
// Rows 13 to 138 are 126 pixels (138 - 13 + 1), the range mouseEvent divides among the pages;
// change the three constants together.
constexpr int kStripMiddleFirst = 13;
constexpr int kStripMiddleLast = 138;
constexpr int kStripMiddleSpan = 126;

// C++ % keeps the sign of v, so n is added before a second %: -1 with n = 3 gives -1, then 2, then
// 2. n must not be zero.
int NonNegativeMod(int v, int n) { return ((v % n) + n) % n; }

// Casting a double outside the int range is undefined, hence the clamps. NaN passes both
// comparisons, so callers must rule it out first, as MapPoint does.
int ToPixel(double v)
{
    if (v <= double(INT_MIN)) return INT_MIN;
    if (v >= double(INT_MAX)) return INT_MAX;
    return int(v);
}

// A missing table or entry makes the box a silent no-op, so callers draw without checks of their
// own.
void Box(LwXPDrawFuncs* d, void** c, int r, int g, int b, int x, int y, int w, int h)
{
    if (d && d->drawRGBBox) d->drawRGBBox(d->data, c, r, g, b, x, y, w, h);
}

void Border(LwXPDrawFuncs* d, void** c, int x, int y, int w, int h)
{
    if (d && d->drawBorder) d->drawBorder(d->data, c, 0, x, y, w, h);
}

// The rows of an arrow, one pixel high each, from its tip: widths 1, 3, 5, 7, 9.
void Arrow(LwXPDrawFuncs* d, void** c, int w, int tipY, int step)
{
    // Row k starts at w - 7 - k and is 2k + 1 wide, which centres it on column w - 7. A step of 1
    // widens downwards (tip 3 fills rows 3 to 7), a step of -1 upwards (tip 145 fills 145 to 141).
    for (int k = 0; k < 5; ++k) Box(d, c, 0, 0, 0, w - 7 - k, tipY + step * k, 2 * k + 1, 1);
}

}  // namespace

// ---- CShapeLibrary ----

int CShapeLibrary::Rows() const { return m_current && m_current->rows > 1 ? m_current->rows : 1; }

// The bounds test lets m_loaded be shorter than m_files. Paging, drawing and clicks must all skip
// items by this same test, or a click would select a different item than the one drawn there.
bool CShapeLibrary::IsShown(int j)
{
    if (!IsPresetValid(j)) return false;
    const OldLibFile* file = j < m_loaded.Count() ? m_loaded[j] : nullptr;
    return file && file->IsPresetValid();
}

// Wrapping keeps a page number left from a longer list usable: 5 with 3 pages gives 2.
int CShapeLibrary::PageIndex() const
{
    const int pages = m_pageStarts.Count();
    return pages > 0 ? NonNegativeMod(m_page, pages) : 0;
}

int CShapeLibrary::PageStart() const { return m_pageStarts.Count() > 0 ? m_pageStarts[PageIndex()] : 0; }

// Walks the cells as drawLib does but draws nothing. It reads m_width and m_cell, so drawLib sets
// those before calling it.
void CShapeLibrary::refreshStages()
{
    if (m_files.Count() == 0 || !m_current) return;
    m_pageStarts.ReAlloc(0);
    m_pageStarts.Add(0, 16);
    const int rows = Rows();
    int row = 0, x = 0;
    for (int i = 0; i < m_files.Count(); ++i) {
        if (!IsShown(i)) continue;
        // Width 100 and cell 30 hold three cells: at x = 90 a fourth would end at 120, so it
        // wraps. With 2 rows and nothing hidden, items 0 to 5 fill the first page and item 6
        // starts the second.
        if (x + m_cell > m_width) {
            if (++row >= rows) {
                m_pageStarts.Add(i, 16);
                row = 0;
            }
            x = 0;
        }
        x += m_cell;
        // Tested after a possible page start was added, so the last page is the one holding item
        // i. A page already chosen is kept; if the current file is not shown, m_page stays -1.
        if (i == m_current->file && m_page == -1) m_page = m_pageStarts.Count() - 1;
    }
}

void CShapeLibrary::drawLib(LwXPDrawFuncs* draw, void** control, int width, int height)
{
    Box(draw, control, 130, 130, 130, 0, 0, width, height);
    if (m_files.Count() == 0 || !m_current) return;
    // Kept for mouseEvent, which gets only a position and must rebuild the layout last drawn.
    m_width = width;
    m_height = height;
    const int rows = Rows();
    // Cells are square and whole pixels: a height of 100 with 3 rows gives 33, leaving one pixel
    // row over.
    m_cell = height / rows;
    refreshStages();
    // The current file was not among the shown items, so no page could be derived from it; only
    // the background remains.
    if (m_current->kind != -1 && m_page == -1) return;

    int x = 0, top = 0, row = 0;
    for (int i = PageStart(); i < m_files.Count(); ++i) {
        if (!IsShown(i)) continue;
        if (x + m_cell > width) {
            ++row;
            top += m_cell;
            x = 0;
        }
        if (row >= rows) break;
        if (i == m_current->file) Border(draw, control, x, top, m_cell, m_cell + 1);
        // IsShown has already checked the index and the pointer. An item that is no Shape draws no
        // thumbnail but still takes its cell, which keeps the positions equal to those mouseEvent
        // computes.
        if (Shape* shape = dynamic_cast<Shape*>(m_loaded[i])) {
            CThumbDraw drawer(draw, control, m_cell, x, top);
            shape->drawShapeThumb(drawer, rows < 3);
        }
        x += m_cell;
    }

    const int pages = m_pageStarts.Count();
    if (pages < 2) return;
    const int w = width;
    Box(draw, control, 209, 209, 209, w - 17, 0, 1, height);
    Box(draw, control, 0, 0, 0, w - 14, 0, 1, height);
    Arrow(draw, control, w, 3, 1);
    Box(draw, control, 0, 0, 0, w - 13, 11, 13, 1);
    Box(draw, control, 174, 174, 174, w - 13, 12, 13, 1);
    Arrow(draw, control, w, 145, -1);
    Box(draw, control, 0, 0, 0, w - 13, 136, 13, 1);
    Box(draw, control, 174, 174, 174, w - 13, 137, 13, 1);
    // In double: the marker moves with the page however many there are.
    const double span = double(height - 24);
    // For height 150 and 2 pages, span is 126: the second page's marker starts at 12 + 63 = 75 and
    // is 63 high.
    Border(draw, control, w - kStripWidth, kStripTop + ToPixel(double(PageIndex()) / pages * span), kStripWidth,
           ToPixel(span / pages));
}

// Works on the layout of the last drawLib and only changes state; it draws nothing itself.
void CShapeLibrary::mouseEvent(int x, int y)
{
    if (m_files.Count() == 0 || !m_current) return;
    const int pages = m_pageStarts.Count();
    // No page chosen yet counts as the first for clicks.
    const int page = pages > 0 ? (m_page < 0 ? 0 : NonNegativeMod(m_page, pages)) : 0;
    if (pages >= 2 && x > m_width - kStripWidth) {
        if (y <= kStripTop) {
            if (page > 0) m_page = page - 1;
        } else if (y <= kStripMiddleLast) {
            // With 3 pages, y = 76 gives 63 * 3 / 126 = 1, the middle page, and y = 138 gives 2,
            // the last. The product is taken in long long so that it cannot overflow int.
            const long long p = (long long)(y - kStripMiddleFirst) * pages / kStripMiddleSpan;
            m_page = int(p < 0 ? 0 : (p >= pages ? pages - 1 : p));
        } else if (page < pages - 1) {
            m_page = page + 1;
        }
        // A click on the strip ends here even where a thumbnail reaches under it.
        return;
    }
    const int rows = Rows();
    int x0 = 0, top = 0, row = 0;
    for (int i = pages > 0 ? m_pageStarts[page] : 0; i < m_files.Count(); ++i) {
        if (!IsShown(i)) continue;
        if (x0 + m_cell > m_width) {
            ++row;
            top += m_cell;
            x0 = 0;
        }
        if (row >= rows) break;
        // Left and top edges are excluded, right and bottom included, so neighbours never share a
        // pixel: with cell 30 the first takes x 1 to 30, the second 31 to 60.
        if (x0 < x && x <= x0 + m_cell && top < y && y <= top + m_cell) {
            m_current->file = i;
            // The choice goes into the tag as well as the record; a missing tag or integer leaves
            // just the record changed.
            if (Tag* tag = TagValueAt(kFileIndex))
                if (int* v = tag->IntDirt()) *v = i;
            return;
        }
        x0 += m_cell;
    }
}

void CShapeLibrary::Refresh()
{
    // The folder comes before the file, so the file index is checked against m_files as it stands
    // after the folder change. An index out of range leaves the current file alone.
    if (Tag* dir = TagValueAt(kDirIndex); dir && dir->IsDirty()) ChangeDirIndex_LOCK(dir->Int());
    if (Tag* file = TagValueAt(kFileIndex); file && file->IsDirty()) {
        const int v = file->Int();
        if (v >= 0 && m_current && v < m_files.Count()) m_current->file = v;
    }
    BShapeLibrary::Refresh();
}

// ---- CThumbDraw ----

bool CThumbDraw::MapPoint(const Vec3<double>& p, int& px, int& py) const
{
    // Truncating before the cell's corner is added rounds a shape alike in each cell. The y axis
    // is flipped: with scale 1, offset 0 and cell 40, the point (0.5, 0.25) lands 20 right of and
    // 30 below the corner.
    const double u = std::trunc((p.x * xScale + xOffset) * m_cell);
    const double v = std::trunc((1.0 - p.y * yScale - yOffset) * m_cell);
    if (std::isnan(u) || std::isnan(v)) return false;
    px = ToPixel(double(m_left) + u);
    py = ToPixel(double(m_top) + v);
    return true;
}

// If either end maps to NaN the whole segment is dropped.
void CThumbDraw::DRAW_LINE_SEG(Vec3<double>& a, Vec3<double>& b, int colour)
{
    int x1, y1, x2, y2;
    if (!m_draw || !m_draw->drawLine || !MapPoint(a, x1, y1) || !MapPoint(b, x2, y2)) return;
    m_draw->drawLine(m_draw->data, m_control, colour, x1, y1, x2, y2);
}

void CThumbDraw::DRAW_TEXT(const char* text, Vec3<double>& at, int colour)
{
    int x, y;
    if (!text || !m_draw || !m_draw->drawText || !MapPoint(at, x, y)) return;
    m_draw->drawText(m_draw->data, m_control, text, colour, x, y);
}
