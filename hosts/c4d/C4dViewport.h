// C4dViewport: the core's drawing surface on a host view (BaseDraw) for the length of one host
// call. Refresh reads the view's camera and frame into the view description; the primitives draw
// lines, handles and texts through the host's drawing calls in the brushes' colours.
#pragma once

#include "core/gx/viewport/Viewport.h"
#include "standins/c4d/C4dView.h"

// The host's object matrix as last set: -1 not yet, 0 world (identity), 1 screen.
enum e_C4dViewportMatrix : int32_t { C4D_MATRIX_NONE = -1, C4D_MATRIX_WORLD = 0, C4D_MATRIX_SCREEN = 1 };

class C4dViewport : public Viewport {
public:
    C4dViewport() = default;

    // Binds view and fills the view description for a view plane through target. A null view, or
    // a camera, frame or target that is not finite, leaves the fields unchanged and no view bound.
    void Refresh(BaseDraw* view, const Vec3<double>& target);
    // Forgets the view (the end of the host call); every primitive then draws nothing.
    void Unbind() { m_bd = nullptr; }
    BaseDraw* View() const { return m_bd; }
    e_C4dViewportMatrix MatrixMode() const { return m_matrix; }
    void RefreshMatrix(e_C4dViewportMatrix mode);

    bool CalcObjPixScale(double& scale, const Vec3<double>& pnt) const override;
    bool IsBoxPix() const override { return true; }
    bool IsBox() const override { return true; }
    bool DrawsDistances() const override { return false; }
    void DRAW_LINE(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush) override;
    void DRAW_LINE_PIX(const Vec2<int>& a, const Vec2<int>& b, e_Brush brush) override;
    void DRAW_PNT(const Vec3<double>& p, e_BrushSize size, e_Brush brush) override;
    void DRAW_PNT_PIX(const Vec2<int>& p, e_BrushSize size, e_Brush brush) override;
    void DRAW_TEXT_PIX(const Vec2<int>& p, const char* text, e_Brush brush, e_Cage9 anchor) override;

    void SetC4dColor(e_Brush brush) const;
    Vector C4dColorFromBrush(e_Brush brush) const;
    static Int32 BurshSizeToC4dBrushSize(e_BrushSize size);
    // The view code of a host projection and viewing axis (0 to 5 axis views, 6 any other).
    static int32_t ViewCodeOf(Int32 projection, const Vector& axis);

private:
    BaseDraw* m_bd = nullptr;
    e_C4dViewportMatrix m_matrix = C4D_MATRIX_NONE;
};

// Binds a viewport to a host view for one host call and unbinds it when the call returns.
class C4dViewBinding {
public:
    C4dViewBinding(C4dViewport& vp, BaseDraw* view, const Vec3<double>& target) : m_vp(vp) { vp.Refresh(view, target); }
    ~C4dViewBinding() { m_vp.Unbind(); }
    C4dViewBinding(const C4dViewBinding&) = delete;
    C4dViewBinding& operator=(const C4dViewBinding&) = delete;

private:
    C4dViewport& m_vp;
};
