// The plug-in list as the tests expect it: every row's core class, kind, host id, English name,
// tab and category, public flag, icon file, help text and creation command id (0 for none).
#pragma once

// Gives tests a fixed table of plain values, with no code that derives one from another. Rows are
// numbered from 1 without gaps in array order, so row n stands at index n - 1. The kind goes
// together with the last value: each kObj row has a creation id, each kTool or kCmd row has 0. A
// change to a plug-in's registration has to be typed here in every field it touches. The
// enumerators are unscoped and global, so their bare names reach each file that includes this
// header.
enum ExpectedKind { kObj, kTool, kCmd };

// The rows are written as positional braces, so the order of these members is part of the table.
// Name, tab and category are neighbours of the same type, as are icon and help: swapping two of
// them here or in a row still compiles and merely gives wrong expectations. A new member belongs
// at the end, or every row has to be edited with it.
struct ExpectedRow {
    // Counts from 1, not 0, and has to be renumbered by hand when a row is put in between.
    int row;
    // An int does not convert to this enum, so a row with its number and kind exchanged fails to
    // compile.
    ExpectedKind kind;
    // The class is named as text, which keeps this header free of core includes.
    const char* coreClass;
    // Different in every row but not in row order: Floor in row 16 has 1037415, WinDoor in row 17
    // has 1037412. It is also distinct from all the creation ids.
    int id;
    const char* name;
    // The tab does not settle the category: DudiVaz holds the categories DudiVaz, Roofing, Stair
    // and Modify, while Cut or UV repeats the tab's own name.
    const char* tab;
    const char* category;
    // Independent of the kind: false occurs for commands (rows 7 to 9), tools (such as row 30) and
    // an object (row 47).
    bool isPublic;
    // A bare file name without a folder. It is no key for a row, since rows 47 and 48 share one
    // icon.
    const char* icon;
    // Typed out for each row, as the wording does not follow from the name: Box has "Create Box
    // object", but Floor has "Generate Floor object".
    const char* help;
    // Cannot be computed from the host id: Box is 1486 above its own (1038892 - 1037406), Line
    // Roof 1487, and Shingles has 1038906, below its 1038921.
    int creationId;
};

// clang-format off
inline const ExpectedRow kExpectedRows[] = {
    {1, kCmd, "WebSupportCmd", 1040103, "KALDO Support", "KALDO", "Options", true, "kaldo5_support.png", "KALDO Support web page", 0},
    {2, kCmd, "WebForumCmd", 1040104, "KALDO Forum", "KALDO", "Options", true, "kaldo5_forum.png", "KALDO Forum web page", 0},
    {3, kTool, "KaldoOptUtil", 1038824, "KALDO Options", "KALDO", "Options", true, "kaldo5_options.png", "KALDO Options Panel", 0},
    {4, kCmd, "ResetOptCmd", 1040105, "Reset Options", "KALDO", "Options", true, "kaldo5_reset_opt.png", "Reset KALDO Options", 0},
    {5, kCmd, "ConvertCmd", 1038168, "Convert to C4d mesh", "Commands", "Hierarchy", true, "kaldo5_convert.png", "Convert to C4d mesh", 0},
    {6, kCmd, "CollapseCmd", 1037975, "Convert to Kaldo", "Commands", "Hierarchy", true, "kaldo5_collapse.png", "Convert to Kaldo mesh", 0},
    {7, kCmd, "AutoUcsCmd", 1038463, "Automatic UCS", "Commands", "UCS", false, "kaldo5_auto_ucs.png", "Automatic UCS", 0},
    {8, kCmd, "FixUcsCmd", 1038464, "Fixed UCS", "Commands", "UCS", false, "kaldo5_fix_ucs.png", "Fixed UCS", 0},
    {9, kCmd, "GridCmd", 1038465, "Grid", "Commands", "UCS", false, "kaldo5_grid.png", "Grid", 0},
    {10, kObj, "BoxObj", 1037406, "Box", "Create", "Primitives", true, "kaldo5_box.png", "Create Box object", 1038892},
    {11, kObj, "CylObj", 1037407, "Cylinder", "Create", "Primitives", true, "kaldo5_cylinder.png", "Create Cylinder object", 1038893},
    {12, kObj, "SphObj", 1037408, "Sphere", "Create", "Primitives", true, "kaldo5_sphere.png", "Create Sphere object", 1038894},
    {13, kObj, "ArcsecObj", 1037409, "Arc Section", "Create", "Primitives", true, "kaldo5_arc_section.png", "Create Arc Section object", 1038895},
    {14, kObj, "PipeObj", 1037410, "Pipe", "Create", "Primitives", true, "kaldo5_pipe.png", "Create Pipe object", 1038896},
    {15, kObj, "WallObj", 1037411, "Wall", "DudiVaz", "DudiVaz", true, "kaldo5_wall.png", "Create Wall object", 1038897},
    {16, kObj, "FloorObj", 1037415, "Floor", "DudiVaz", "DudiVaz", true, "kaldo5_floor.png", "Generate Floor object", 1038901},
    {17, kObj, "WinDoorObj", 1037412, "WinDoor", "DudiVaz", "DudiVaz", true, "kaldo5_windoor.png", "Create Window or Door object", 1038898},
    {18, kObj, "ElementObj", 1037414, "Element", "DudiVaz", "DudiVaz", true, "kaldo5_element.png", "Create Shape from library", 1038900},
    {19, kObj, "FenceObj", 1037413, "Fence", "DudiVaz", "DudiVaz", true, "kaldo5_fence.png", "Create Fence object", 1038899},
    {20, kObj, "RectRoofObj", 1037417, "Rect Roof", "DudiVaz", "Roofing", true, "kaldo5_rect_roof.png", "Create Rectangle Roof object", 1038904},
    {21, kObj, "NGonRoofObj", 1037418, "NGon Roof", "DudiVaz", "Roofing", true, "kaldo5_ngon_roof.png", "Create regular NGon Roof object", 1038905},
    {22, kObj, "LineRoofObj", 1037416, "Line Roof", "DudiVaz", "Roofing", true, "kaldo5_line_roof.png", "Create Line Roof object", 1038903},
    {23, kObj, "AutoRoofObj", 1039940, "Auto Roof", "DudiVaz", "Roofing", true, "kaldo5_auto_roof.png", "Create Automatic Roof object", 1039941},
    {24, kObj, "ExtendRoofObj", 1040089, "Extend Roof", "DudiVaz", "Roofing", true, "kaldo5_extend_roof.png", "Extend edges of Roof object", 1040090},
    {25, kObj, "ShinglesObj", 1038921, "Shingles", "DudiVaz", "Roofing", true, "kaldo5_shingles.png", "Generate Shingles object", 1038906},
    {26, kObj, "RectStairObj", 1037420, "Rect Stair", "DudiVaz", "Stair", true, "kaldo5_rect_stair.png", "Create Rectangle Stairs object", 1038908},
    {27, kObj, "LineStairObj", 1037419, "Line Stair", "DudiVaz", "Stair", true, "kaldo5_line_stair.png", "Create Line Stairs object", 1038907},
    {28, kObj, "ArcStairObj", 1037422, "Arc Stair", "DudiVaz", "Stair", true, "kaldo5_arc_stair.png", "Create Arc Stairs object", 1038910},
    {29, kObj, "SpiralStairObj", 1037421, "Spiral Stair", "DudiVaz", "Stair", true, "kaldo5_spiral_stair.png", "Create Spiral Stairs object", 1038909},
    {30, kTool, "EdgToStairUtil", 1039939, "Edg to Stair", "DudiVaz", "Stair", false, "kaldo5_edg_stair.png", "Create Stairs from selected edges", 0},
    {31, kTool, "AddToLibUtil", 1038200, "Add to Lib", "Library", "Library", true, "kaldo5_add_to_lib.png", "Add shape to library", 0},
    {32, kTool, "MoveUtil", 1038825, "Move", "DudiVaz", "Modify", true, "kaldo5_move.png", "Move tool", 0},
    {33, kTool, "RotateUtil", 1038869, "Rotate", "DudiVaz", "Modify", true, "kaldo5_rotate.png", "Rotate tool", 0},
    {34, kTool, "ScaleUtil", 1038870, "Scale", "DudiVaz", "Modify", true, "kaldo5_scale.png", "Scale tool", 0},
    {35, kTool, "MirrorUtil", 1038871, "Mirror", "DudiVaz", "Modify", true, "kaldo5_mirror.png", "Mirror tool", 0},
    {36, kTool, "KnifeUtil", 1039573, "Knife", "Cut", "Cut", true, "kaldo5_knife.png", "Knife", 0},
    {37, kTool, "PointCutUtil", 1039574, "Point Cut", "Cut", "Cut", false, "kaldo5_point_cut.png", "Point Cut", 0},
    {38, kTool, "LineCutUtil", 1039590, "Line Cut", "Cut", "Cut", true, "kaldo5_line_cut.png", "Line Cut", 0},
    {39, kTool, "RectCutUtil", 1039592, "Rect Cut", "Cut", "Cut", true, "kaldo5_rect_cut.png", "Rectangle Cut", 0},
    {40, kTool, "CircCutUtil", 1039591, "Circle Cut", "Cut", "Cut", true, "kaldo5_circ_cut.png", "Circle Cut", 0},
    {41, kTool, "ArcCutUtil", 1039593, "Arc Cut", "Cut", "Cut", true, "kaldo5_arc_cut.png", "Arc Cut", 0},
    {42, kTool, "RectUVUtil", 1039577, "Rect UV", "UV", "UV", true, "kaldo5_rect_uv.png", "Rectangle UV tool", 0},
    {43, kTool, "QuadUVUtil", 1039575, "Quad UV", "UV", "UV", true, "kaldo5_quad_uv.png", "Quad UV mapping", 0},
    {44, kTool, "RandUVUtil", 1039576, "Random UV", "UV", "UV", true, "kaldo5_rand_uv.png", "Randomize UV maps", 0},
    {45, kTool, "JoinUtil", 1039598, "Join", "Edit", "Edit", false, "kaldo5_join.png", "Join", 0},
    {46, kTool, "ExplodeUtil", 1039599, "Explode", "Edit", "Edit", false, "kaldo5_explode.png", "Explode", 0},
    {47, kObj, "KaldoObj", 1037423, "KALDO Obj", "Create", "General", false, "kaldo5_logo.png", "", 1038911},
    {48, kTool, "HCellVerTestUtil", 1039669, "HCell Ver Test", "Debug", "Debug", false, "kaldo5_logo.png", "", 0},
};
// clang-format on
