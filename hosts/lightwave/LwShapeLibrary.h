// The shape library as the classic tools' forms show it: CShapeLibrary lays the current files out
// as square thumbnails filling a form control, in pages with a page strip at the right edge, and
// turns clicks into page changes or a selection; CThumbDraw draws a shape's thumbnail into one
// cell with the form's raster functions.
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/library/BShapeLibrary.h"
#include "core/library/BThumbDraw.h"
#include "core/library/OldLibFile.h"
#include "standins/lightwave/LwServices.h"

class CShapeLibrary : public BShapeLibrary {
public:
    // Thumbnail-strip geometry of the page strip, in pixels.
    static constexpr int kStripWidth = 13;

    CShapeLibrary() = default;

    // Changed folder or file tags applied, then the library's own refresh.
    void Refresh() override;
    // The first item of each page for the last width, height and cell.
    void refreshStages();
    // The control's draw callback.
    void drawLib(LwXPDrawFuncs* draw, void** control, int width, int height);
    // The control's click callback, in pixels from its top-left corner.
    void mouseEvent(int x, int y);

    // The preview rows of the current record, at least 1.
    int Rows() const;
    // Whether item j has a cell: the library and the loaded file both take it.
    bool IsShown(int j);
    // The page shown, taken into 0 .. pages - 1 (0 without pages).
    int PageIndex() const;

    int m_width = 0;
    int m_height = 0;
    int m_cell = 0;
    int m_page = -1;  // -1 until one is chosen
    DynamicArray<int> m_pageStarts;

private:
    // The first item of the page shown (0 without pages).
    int PageStart() const;
};

class CThumbDraw : public BThumbDraw {
public:
    CThumbDraw(LwXPDrawFuncs* draw, void** control, int cell, int left, int top)
        : m_draw(draw), m_control(control), m_cell(cell), m_left(left), m_top(top)
    {
    }

    void DRAW_LINE_SEG(Vec3<double>& a, Vec3<double>& b, int colour) override;
    void DRAW_TEXT(const char* text, Vec3<double>& at, int colour) override;

    // The pixel of a shape point; false for a point that maps to no number (NaN). Far points are
    // held at the int range.
    bool MapPoint(const Vec3<double>& p, int& px, int& py) const;

private:
    LwXPDrawFuncs* m_draw;
    void** m_control;
    int m_cell;
    int m_left;
    int m_top;
};
