// KALDO_C4D_PLUGINS: every object, utility tool and command the plug-in offers in the host, in
// list order, each once. O(X, id, name, tab, category, public, icon, help, creation command id),
// U(X, id, ...) for a utility tool and C(X, id, ...) for a command, without the last column; X is
// the core class, name, tab, category and help the English texts (help "" is passed as it is).
#pragma once

// clang-format off
#define KALDO_C4D_PLUGINS(O, U, C) \
    C(WebSupportCmd, 1040103, "KALDO Support", "KALDO", "Options", true, "kaldo5_support.png", "KALDO Support web page") \
    C(WebForumCmd, 1040104, "KALDO Forum", "KALDO", "Options", true, "kaldo5_forum.png", "KALDO Forum web page") \
    U(KaldoOptUtil, 1038824, "KALDO Options", "KALDO", "Options", true, "kaldo5_options.png", "KALDO Options Panel") \
    C(ResetOptCmd, 1040105, "Reset Options", "KALDO", "Options", true, "kaldo5_reset_opt.png", "Reset KALDO Options") \
    C(ConvertCmd, 1038168, "Convert to C4d mesh", "Commands", "Hierarchy", true, "kaldo5_convert.png", "Convert to C4d mesh") \
    C(CollapseCmd, 1037975, "Convert to Kaldo", "Commands", "Hierarchy", true, "kaldo5_collapse.png", "Convert to Kaldo mesh") \
    C(AutoUcsCmd, 1038463, "Automatic UCS", "Commands", "UCS", false, "kaldo5_auto_ucs.png", "Automatic UCS") \
    C(FixUcsCmd, 1038464, "Fixed UCS", "Commands", "UCS", false, "kaldo5_fix_ucs.png", "Fixed UCS") \
    C(GridCmd, 1038465, "Grid", "Commands", "UCS", false, "kaldo5_grid.png", "Grid") \
    O(BoxObj, 1037406, "Box", "Create", "Primitives", true, "kaldo5_box.png", "Create Box object", 1038892) \
    O(CylObj, 1037407, "Cylinder", "Create", "Primitives", true, "kaldo5_cylinder.png", "Create Cylinder object", 1038893) \
    O(SphObj, 1037408, "Sphere", "Create", "Primitives", true, "kaldo5_sphere.png", "Create Sphere object", 1038894) \
    O(ArcsecObj, 1037409, "Arc Section", "Create", "Primitives", true, "kaldo5_arc_section.png", "Create Arc Section object", 1038895) \
    O(PipeObj, 1037410, "Pipe", "Create", "Primitives", true, "kaldo5_pipe.png", "Create Pipe object", 1038896) \
    O(WallObj, 1037411, "Wall", "DudiVaz", "DudiVaz", true, "kaldo5_wall.png", "Create Wall object", 1038897) \
    O(FloorObj, 1037415, "Floor", "DudiVaz", "DudiVaz", true, "kaldo5_floor.png", "Generate Floor object", 1038901) \
    O(WinDoorObj, 1037412, "WinDoor", "DudiVaz", "DudiVaz", true, "kaldo5_windoor.png", "Create Window or Door object", 1038898) \
    O(ElementObj, 1037414, "Element", "DudiVaz", "DudiVaz", true, "kaldo5_element.png", "Create Shape from library", 1038900) \
    O(FenceObj, 1037413, "Fence", "DudiVaz", "DudiVaz", true, "kaldo5_fence.png", "Create Fence object", 1038899) \
    O(RectRoofObj, 1037417, "Rect Roof", "DudiVaz", "Roofing", true, "kaldo5_rect_roof.png", "Create Rectangle Roof object", 1038904) \
    O(NGonRoofObj, 1037418, "NGon Roof", "DudiVaz", "Roofing", true, "kaldo5_ngon_roof.png", "Create regular NGon Roof object", 1038905) \
    O(LineRoofObj, 1037416, "Line Roof", "DudiVaz", "Roofing", true, "kaldo5_line_roof.png", "Create Line Roof object", 1038903) \
    O(AutoRoofObj, 1039940, "Auto Roof", "DudiVaz", "Roofing", true, "kaldo5_auto_roof.png", "Create Automatic Roof object", 1039941) \
    O(ExtendRoofObj, 1040089, "Extend Roof", "DudiVaz", "Roofing", true, "kaldo5_extend_roof.png", "Extend edges of Roof object", 1040090) \
    O(ShinglesObj, 1038921, "Shingles", "DudiVaz", "Roofing", true, "kaldo5_shingles.png", "Generate Shingles object", 1038906) \
    O(RectStairObj, 1037420, "Rect Stair", "DudiVaz", "Stair", true, "kaldo5_rect_stair.png", "Create Rectangle Stairs object", 1038908) \
    O(LineStairObj, 1037419, "Line Stair", "DudiVaz", "Stair", true, "kaldo5_line_stair.png", "Create Line Stairs object", 1038907) \
    O(ArcStairObj, 1037422, "Arc Stair", "DudiVaz", "Stair", true, "kaldo5_arc_stair.png", "Create Arc Stairs object", 1038910) \
    O(SpiralStairObj, 1037421, "Spiral Stair", "DudiVaz", "Stair", true, "kaldo5_spiral_stair.png", "Create Spiral Stairs object", 1038909) \
    U(EdgToStairUtil, 1039939, "Edg to Stair", "DudiVaz", "Stair", false, "kaldo5_edg_stair.png", "Create Stairs from selected edges") \
    U(AddToLibUtil, 1038200, "Add to Lib", "Library", "Library", true, "kaldo5_add_to_lib.png", "Add shape to library") \
    U(MoveUtil, 1038825, "Move", "DudiVaz", "Modify", true, "kaldo5_move.png", "Move tool") \
    U(RotateUtil, 1038869, "Rotate", "DudiVaz", "Modify", true, "kaldo5_rotate.png", "Rotate tool") \
    U(ScaleUtil, 1038870, "Scale", "DudiVaz", "Modify", true, "kaldo5_scale.png", "Scale tool") \
    U(MirrorUtil, 1038871, "Mirror", "DudiVaz", "Modify", true, "kaldo5_mirror.png", "Mirror tool") \
    U(KnifeUtil, 1039573, "Knife", "Cut", "Cut", true, "kaldo5_knife.png", "Knife") \
    U(PointCutUtil, 1039574, "Point Cut", "Cut", "Cut", false, "kaldo5_point_cut.png", "Point Cut") \
    U(LineCutUtil, 1039590, "Line Cut", "Cut", "Cut", true, "kaldo5_line_cut.png", "Line Cut") \
    U(RectCutUtil, 1039592, "Rect Cut", "Cut", "Cut", true, "kaldo5_rect_cut.png", "Rectangle Cut") \
    U(CircCutUtil, 1039591, "Circle Cut", "Cut", "Cut", true, "kaldo5_circ_cut.png", "Circle Cut") \
    U(ArcCutUtil, 1039593, "Arc Cut", "Cut", "Cut", true, "kaldo5_arc_cut.png", "Arc Cut") \
    U(RectUVUtil, 1039577, "Rect UV", "UV", "UV", true, "kaldo5_rect_uv.png", "Rectangle UV tool") \
    U(QuadUVUtil, 1039575, "Quad UV", "UV", "UV", true, "kaldo5_quad_uv.png", "Quad UV mapping") \
    U(RandUVUtil, 1039576, "Random UV", "UV", "UV", true, "kaldo5_rand_uv.png", "Randomize UV maps") \
    U(JoinUtil, 1039598, "Join", "Edit", "Edit", false, "kaldo5_join.png", "Join") \
    U(ExplodeUtil, 1039599, "Explode", "Edit", "Edit", false, "kaldo5_explode.png", "Explode") \
    O(KaldoObj, 1037423, "KALDO Obj", "Create", "General", false, "kaldo5_logo.png", "", 1038911) \
    U(HCellVerTestUtil, 1039669, "HCell Ver Test", "Debug", "Debug", false, "kaldo5_logo.png", "")
// clang-format on
