// The module's servers, in table order, each named once:
//   kind(suffix, list, activation, group, label)
// with the server name "MENU_KALDO5_" suffix, the tag list srvtag_<list>, the activation
// Activate_<activation>, the command group and the English label. The kinds: T a mesh-edit tool,
// C a command sequence; a P after it adds the "pol" entry. The three polygon handlers follow in
// servmain.cpp.
#pragma once

// Holds the server table as one macro that generates no code by itself. The user passes four
// macros, one for each kind, and the list calls the matching one for each row, in order. Expanding
// the same list several times with different macros, for instance once for declarations and once
// for table entries, keeps the results in step, because they share rows and order. Where a
// difference between kinds does not matter, the same macro can be passed for more than one of
// them.
#define KALDO_LW_SERVERS(T, TP, C, CP)                                                              \
    T(PointTool, q_PointTool, q_PointTool, "KALDO5_Primitives", "Point")                            \
    T(LineTool, q_LineTool, q_LineTool, "KALDO5_Primitives", "Line")                                \
    T(RectangleTool, q_RectangleTool, q_RectangleTool, "KALDO5_Primitives", "Rectangle")            \
    T(ArcTool, q_ArcTool, q_ArcTool, "KALDO5_Primitives", "Arc")                                    \
    T(CircleTool, q_CircleTool, q_CircleTool, "KALDO5_Primitives", "Circle")                        \
    T(PolygonTool, q_PolygonTool, q_PolygonTool, "KALDO5_Primitives", "Polygon")                    \
    T(BoxTool, q_BoxTool, q_BoxTool, "KALDO5_Primitives", "Box")                                    \
    T(ArcSectionTool, q_ArcSectionTool, q_ArcSectionTool, "KALDO5_Primitives", "Arc Section")       \
    T(CylinderTool, q_CylinderTool, q_CylinderTool, "KALDO5_Primitives", "Cylinder")                \
    T(SphereTool, q_SphereTool, q_SphereTool, "KALDO5_Primitives", "Sphere")                        \
    T(PipeTool, q_PipeTool, q_PipeTool, "KALDO5_Primitives", "Pipe")                                \
    TP(RectangleUVTool, q_RectangleUVTool, q_RectangleUVTool, "KALDO5_UVMap", "Rectangle UV")       \
    TP(QuadUVTool, q_QuadUVTool, q_QuadUVTool, "KALDO5_UVMap", "Quad Mapper UV")                    \
    T(WallTool, q_WallTool, q_WallTool, "KALDO5_ArchViz", "Wall")                                   \
    T(FloorTool, q_FloorTool, q_FloorTool, "KALDO5_ArchViz", "Floor")                               \
    T(AutoRoof, q_AutoRoof, q_AutoRoof, "KALDO5_Roofing", "Auto Roof")                              \
    T(RoofLineTool, q_RoofLineTool, q_RoofLineTool, "KALDO5_Roofing", "Line Roof")                  \
    T(RoofRectangleTool, q_RoofRectangleTool, q_RoofRectangleTool, "KALDO5_Roofing", "Rect Roof")   \
    T(RoofCircleTool, q_RoofCircleTool, q_RoofCircleTool, "KALDO5_Roofing", "NGon Roof")            \
    T(ExtendRoof, q_ExtendRoof, q_ExtendRoof, "KALDO5_Roofing", "Extend Roof")                      \
    T(ShinglesTool, q_ShinglesTool, q_ShinglesTool, "KALDO5_Roofing", "Shingles")                   \
    T(LineStairTool, q_LineStairTool, q_LineStairTool, "KALDO5_Stair", "Line Stair")                \
    T(RectangleStairTool, q_RectangleStairTool, q_RectangleStairTool, "KALDO5_Stair", "Rect Stair") \
    T(SpiralStairTool, q_SpiralStairTool, q_SpiralStairTool, "KALDO5_Stair", "Spiral Stair")        \
    T(ArcStairTool, q_ArcStairTool, q_ArcStairTool, "KALDO5_Stair", "Arc Stair")                    \
    T(EdgToStair, q_EdgToStairTool, q_EdgToStairTool, "KALDO5_Stair", "Edge To Stair")              \
    TP(lib1d, q_lib1d, q_lib1d, "KALDO5_ShapeLibrary", "add to LIB1D")                              \
    TP(lib2d, q_lib2d, q_lib2d, "KALDO5_ShapeLibrary", "add to LIB2D")                              \
    TP(lib3d, q_lib3d, q_lib3d, "KALDO5_ShapeLibrary", "add to LIB3D")                              \
    TP(ArchLib, q_ArchLib, q_ArchLib, "KALDO5_ShapeLibrary", "add to DudiVaz")                      \
    TP(InstManager, InstManager, InstManager, "KALDO5_ShapeLibrary", "Instance Manager")            \
    CP(FreezeInst, FreezeInst, FreezeInst, "KALDO5_ShapeLibrary", "Freeze Instance")                \
    C(ExportInstData, q_ExportInstData, q_ExportInstData, "KALDO5_ShapeLibrary", "Instance Data")   \
    C(ExportInstLwo, q_ExportInstLwo, q_ExportInstLwo, "KALDO5_ShapeLibrary", "Instance Lwo")       \
    TP(BoolTool, q_BoolTool, q_BoolTool, "KALDO5_Edit", "Bool")                                     \
    TP(LoftTool, q_LoftTool, q_LoftTool, "KALDO5_Edit", "Loft")                                     \
    TP(PatchTool, q_PatchTool, q_PatchTool, "KALDO5_Edit", "Patch")                                 \
    TP(ProfileTool, q_ProfileTool, q_ProfileTool, "KALDO5_Edit", "Profile")                         \
    TP(ExtendTool, q_ExtendTool, q_ExtendTool, "KALDO5_Edit", "Extend")                             \
    TP(ExtrudeTool, q_ExtrudeTool, q_ExtrudeTool, "KALDO5_Edit", "Extrude Tool")                    \
    TP(RoundTool, q_RoundTool, q_RoundTool, "KALDO5_Edit", "Round")                                 \
    TP(KnifeTool, q_KnifeTool, q_KnifeTool, "KALDO5_Edit", "Knife Tool")                            \
    TP(OffsetTool, q_OffsetTool, q_OffsetTool, "KALDO5_Edit", "Offset")                             \
    TP(TrimTool, q_TrimTool, q_TrimTool, "KALDO5_Edit", "Trim")                                     \
    TP(CurDivide, q_CurDivide, q_CurDivide, "KALDO5_Edit", "Divide")                                \
    TP(Material, q_Material, q_Material, "KALDO5_Edit", "Material Picker")                          \
    CP(JoinCurve, q_JoinCurve, q_JoinCurve, "KALDO5_MassEdit", "Join")                              \
    CP(ExplodeCurve, q_ExplodeCurve, q_ExplodeCurve, "KALDO5_MassEdit", "Explode")                  \
    CP(Flip, q_Flip, q_Flip, "KALDO5_MassEdit", "Flip")                                             \
    TP(Boolean2DTool, q_Boolean2DTool, q_Boolean2DTool, "KALDO5_MassEdit", "Boolean 2D")            \
    CP(ConectCurve, q_ConectCurve, q_ConectCurve, "KALDO5_MassEdit", "Connect Curves")              \
    TP(Extrude, q_Extrude, q_Extrude, "KALDO5_Edit", "Extrude")                                     \
    TP(Reduce, q_Reduce, q_Reduce, "KALDO5_Edit", "Reduce")                                         \
    T(JitterTool, q_JitterTool, q_JitterTool, "KALDO5_Random", "Jitter Tool")                       \
    T(UvRandom, UvRandom, UvRandom, "KALDO5_Random", "Uv Random")                                   \
    C(SelectRandom, q_SelectRandom, q_SelectRandom, "KALDO5_Random", "Select Random")               \
    CP(SurfaceRandom, q_SurfaceRandom, q_SurfaceRandom, "KALDO5_Random", "Surface Random")          \
    T(CrossWalk, q_CrossWalk, q_CrossWalk, "KALDO5_Infrastructure", "CrossWalk")                    \
    TP(RoadLines, q_RoadLines, q_RoadLines, "KALDO5_Infrastructure", "Road Lines")                  \
    TP(EngraverTool, q_EngraverTool, q_EngraverTool, "KALDO5_Detail", "Engraver")                   \
    T(ElementTool, q_ElementTool, q_ElementTool, "KALDO5_Elements", "Element")                      \
    T(WinDoorTool, q_WinDoorTool, q_WinDoorTool, "KALDO5_Elements", "WinDoor")                      \
    T(FenceTool, q_FenceTool, q_FenceTool, "KALDO5_Elements", "Fence")                              \
    T(FurnitureTool, q_FurnitureTool, q_FurnitureTool, "KALDO5_Elements", "Furniture")              \
    T(UCSface, q_UCSface, q_UCSface, "KALDO5_UCS", "UCS face")                                      \
    TP(LineMagnetTool, q_LineMagnetTool, q_LineMagnetTool, "KALDO5_FixAnalyze", "Line Magnet")      \
    TP(UCSMagnetTool, q_UCSMagnetTool, q_UCSMagnetTool, "KALDO5_FixAnalyze", "UCS Magnet")          \
    C(UCS3pnt, q_UCS3pnt, q_UCS3pnt, "KALDO5_UCS", "UCS 3pnt")                                      \
    C(UCSoff, q_UCSoff, q_UCSoff, "KALDO5_UCS", "UCS off")                                          \
    C(UCSauto, q_UCSauto, q_UCSauto, "KALDO5_UCS", "UCS auto")                                      \
    T(MoveTool, q_MoveTool, q_MoveTool, "KALDO5_Modify", "Move snap")                               \
    T(DragTool, q_DragTool, q_DragTool, "KALDO5_Modify", "Drag & Weight")                           \
    T(RotTool, q_RotTool, q_RotTool, "KALDO5_Modify", "Rotate snap")                                \
    T(ScaleTool, q_ScaleTool, q_ScaleTool, "KALDO5_Modify", "Scale snap")                           \
    TP(MirrorTool, q_MirrorTool, q_MirrorTool, "KALDO5_Modify", "Mirror snap")                      \
    T(VectorClone, VectorClone, VectorClone, "KALDO5_Clone", "Vector Clone")                        \
    T(RadialClone, RadialClone, RadialClone, "KALDO5_Clone", "Radial Clone")                        \
    T(ArrayClone, CloneTuArray, ArrayClone, "KALDO5_Clone", "Array Clone")                          \
    T(CloneToPoint, CloneToPoint, CloneToPoint, "KALDO5_Clone", "Clone To Point")                   \
    T(CloneToLine, CloneToLine, CloneToLine, "KALDO5_Clone", "Clone To Line")                       \
    T(CloneToArray, CloneToArray, CloneToArray, "KALDO5_Clone", "Clone To Array")                   \
    T(CloneToRadial, CloneToRadial, CloneToRadial, "KALDO5_Clone", "Clone To Radial")               \
    T(CloneToSurface, CloneToSurface, CloneToSurface, "KALDO5_Clone", "Clone To Surface")           \
    TP(CursToSurfTool, q_CursToSurfTool, q_CursToSurfTool, "KALDO5_Convert", "Curvs To Surf")       \
    CP(SurfaceToEdges, q_SurfaceToEdges, q_SurfaceToEdges, "KALDO5_Convert", "Surf To Curvs")       \
    TP(QuadNurbsTool, q_QuadNurbsTool, q_QuadNurbsTool, "KALDO5_Convert", "Quad To Nurbs")          \
    TP(FreezeNurbsTool, q_FreezeNurbsTool, q_FreezeNurbsTool, "KALDO5_Convert", "Freeze Nurbs")     \
    TP(CurveConvert, q_CurveConvert, q_CurveConvert, "KALDO5_Convert", "Convert Curvs")             \
    CP(MakeTriple, q_MakeTriple, q_MakeTriple, "KALDO5_Convert", "Make Triple")                     \
    CP(MakeQuad, q_MakeQuad, q_MakeQuad, "KALDO5_Convert", "Make Quad")                             \
    CP(MakeConvex, q_MakeConvex, q_MakeConvex, "KALDO5_Convert", "Make Convex")                     \
    CP(FixPolygons, q_FixPolygons, q_FixPolygons, "KALDO5_FixAnalyze", "Fix Polygons")              \
    TP(AnalyzeTool, q_AnalyzeTool, q_AnalyzeTool, "KALDO5_Analyze", "Analyze")                      \
    TP(CapHoleTool, q_CapHoleTool, q_CapHoleTool, "KALDO5_FixAnalyze", "Cap Hole Tool 2")           \
    C(KALDOForum, q_KALDOForum, q_KALDOForum, "KALDO5_Forum", "KALDO Forum")                        \
    C(KALDOOptions, q_KALDOOptions, q_KALDOOptions, "KALDO5_Options", "KALDO Options")              \
    C(KALDOSupport, q_KALDOSupport, q_KALDOSupport, "KALDO5_Support", "KALDO Support")              \
    C(SNAP, q_SNAP, q_SNAP, "KALDO5_Options", "Snap Panel")                                         \
    CP(DXFexport, q_DXFexport, q_DXFexport, "KALDO5_Options", "DXF export")                         \
    C(DXFimport, q_DXFimport, q_DXFimport, "KALDO5_Options", "DXF import")                          \
    T(DistanceTool, q_DistanceTool, q_DistanceTool, "KALDO5_Dimensions", "Distance")                \
    T(AngleTool, q_AngleTool, q_AngleTool, "KALDO5_Dimensions", "Angle")                            \
    T(AreaTool, q_AreaTool, q_AreaTool, "KALDO5_Dimensions", "Area")                                \
    T(VolumeTool, q_VolumeTool, q_VolumeTool, "KALDO5_Dimensions", "Volume")                        \
    CP(AreaVolume, q_AreaVolume, q_AreaVolume, "KALDO5_Dimensions", "AreaVolume")                   \
    CP(Length, q_Length, q_Length, "KALDO5_Dimensions", "Length")                                   \
    TP(Info, q_Info, q_Info, "KALDO5_Analyze", "Mesh Info")
