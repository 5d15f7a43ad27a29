// The 40 template panels of the build, MaxNumPanel_<X>: built at the plug-in's initialisation in one order
// (their new parameter ids follow from it), each from its class's landed row function and ending
// with its parameter-block description; answered by the build's panel hook; torn down in reverse.
#pragma once

// Light enough for the load routine, which the Windows headers also compile.
class MaxNumPanel;
class ObjPanel;

// X(class): the templates in build order, the 21 objects, then the 19 utilities.
#define KALDO_MAX_TEMPLATES(X) \
    X(ElementObj)              \
    X(FenceObj)                \
    X(FloorObj)                \
    X(WallObj)                 \
    X(WinDoorObj)              \
    X(KaldoObj)                \
    X(ArcsecObj)               \
    X(BoxObj)                  \
    X(CylObj)                  \
    X(PipeObj)                 \
    X(SphObj)                  \
    X(AutoRoofObj)             \
    X(ExtendRoofObj)           \
    X(LineRoofObj)             \
    X(NGonRoofObj)             \
    X(RectRoofObj)             \
    X(ShinglesObj)             \
    X(ArcStairObj)             \
    X(LineStairObj)            \
    X(RectStairObj)            \
    X(SpiralStairObj)          \
    X(AddToLibUtil)            \
    X(ArcCutUtil)              \
    X(CircCutUtil)             \
    X(KnifeUtil)               \
    X(LineCutUtil)             \
    X(PointCutUtil)            \
    X(RectCutUtil)             \
    X(HCellVerTestUtil)        \
    X(ExplodeUtil)             \
    X(JoinUtil)                \
    X(KaldoOptUtil)            \
    X(MirrorUtil)              \
    X(MoveUtil)                \
    X(RotateUtil)              \
    X(ScaleUtil)               \
    X(EdgToStairUtil)          \
    X(QuadUVUtil)              \
    X(RandUVUtil)              \
    X(RectUVUtil)

inline constexpr int kMaxTemplateCount = 40;

// The working panels' factory of the build (ObjPanel::SetFactory): a MaxNumPanel of key 0.
ObjPanel* MakeMaxNumPanel();

// Builds the 40 templates in order and installs the panel hook (chaining the previous one); a
// second call changes nothing.
void BuildMaxTemplatePanels();
// Restores the previous hook and deletes the templates in reverse order.
void DestroyMaxTemplatePanels();
// The template of the class key (the hook's answer without chaining), null when none.
MaxNumPanel* MaxTemplatePanelOf(unsigned long long classKey);
// The template at build position i (0 to 39), null outside or before the build.
MaxNumPanel* MaxTemplatePanelAt(int i);
// The same 40 row functions in build order, for panels of other classes (benchmarks, dumps).
using MaxRowsFn = void (*)(ObjPanel& panel);
MaxRowsFn MaxTemplateRowsAt(int i, unsigned long long& classKey, const char*& name);
