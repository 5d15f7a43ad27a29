// The plug-in's 40 classes, each named once, in the order of the description table:
// X(class, kind O object / U utility, Class_ID a, b, public, category key, class-name key).
#pragma once

// Lists the plug-in classes as an X-macro: whoever expands it passes a macro that receives each
// row's seven arguments. The descriptor header and source expand it into class declarations, data
// rows, accessors and start-up calls, so a new row yields all of these but still needs its own
// Create definition. The kind selects the geometry or utility superclass. The Class_ID pair is how
// 3ds Max recognises a class in saved scenes, so changing one cuts existing files off from it. The
// first row is also the fallback of the lookup by name. Each row but the last ends in a backslash.
#define KALDO_MAX_CLASSES(X)                                                  \
    X(KaldoOptUtil, U, 0x42D50079, 0x4EA94935, 1, "Options", "KALDO Options") \
    X(BoxObj, O, 0x5A3E0268, 0x0B683A1E, 1, "Primitives", "Box")              \
    X(CylObj, O, 0x313F207D, 0x378353E0, 1, "Primitives", "Cylinder")         \
    X(SphObj, O, 0x7FD97206, 0x2196758B, 1, "Primitives", "Sphere")           \
    X(ArcsecObj, O, 0x006F7CF5, 0x61727FC0, 1, "Primitives", "Arc Section")   \
    X(PipeObj, O, 0x56C8510D, 0x7C97519A, 1, "Primitives", "Pipe")            \
    X(WallObj, O, 0x54EC6029, 0x64F9005F, 1, "DudiVaz", "Wall")               \
    X(FloorObj, O, 0x670F4CE1, 0x649C628A, 1, "DudiVaz", "Floor")             \
    X(WinDoorObj, O, 0x587C280E, 0x397052B4, 1, "DudiVaz", "WinDoor")         \
    X(ElementObj, O, 0x338066CC, 0x30646CD5, 1, "DudiVaz", "Element")         \
    X(FenceObj, O, 0x30D93CD1, 0x6CCC4222, 1, "DudiVaz", "Fence")             \
    X(RectRoofObj, O, 0x764B1866, 0x61922B8A, 1, "Roofing", "Rect Roof")      \
    X(NGonRoofObj, O, 0x45B30B04, 0x3A0558DA, 1, "Roofing", "NGon Roof")      \
    X(LineRoofObj, O, 0x4CFF19D7, 0x6F8A21EC, 1, "Roofing", "Line Roof")      \
    X(AutoRoofObj, O, 0x46381E49, 0x1C354EC2, 1, "Roofing", "Auto Roof")      \
    X(ExtendRoofObj, O, 0x40B31E36, 0x02670E1A, 1, "Roofing", "Extend Roof")  \
    X(ShinglesObj, O, 0x56291A1C, 0x30A0196A, 1, "Roofing", "Shingles")       \
    X(RectStairObj, O, 0x764A76AE, 0x50F60F72, 1, "Stair", "Rect Stair")      \
    X(LineStairObj, O, 0x3AFC7DF1, 0x10D10DE8, 1, "Stair", "Line Stair")      \
    X(ArcStairObj, O, 0x00CC4243, 0x0D0C5E56, 1, "Stair", "Arc Stair")        \
    X(SpiralStairObj, O, 0x385B5BFB, 0x09862B90, 1, "Stair", "Spiral Stair")  \
    X(EdgToStairUtil, U, 0x539C6547, 0x34011255, 0, "Stair", "Edg to Stair")  \
    X(AddToLibUtil, U, 0x76AB08D3, 0x0B214FD9, 1, "Library", "Add to Lib")    \
    X(MoveUtil, U, 0x68216875, 0x2E730479, 1, "Modify", "Move")               \
    X(RotateUtil, U, 0x63B3175F, 0x476268FA, 1, "Modify", "Rotate")           \
    X(ScaleUtil, U, 0x1C940634, 0x62184853, 1, "Modify", "Scale")             \
    X(MirrorUtil, U, 0x4B8A34D0, 0x4AB03CA8, 1, "Modify", "Mirror")           \
    X(KnifeUtil, U, 0x1FD14797, 0x2C636ED1, 1, "Cut", "Knife")                \
    X(PointCutUtil, U, 0x1AD66E34, 0x17186260, 0, "Cut", "Point Cut")         \
    X(LineCutUtil, U, 0x30FA2169, 0x05184800, 1, "Cut", "Line Cut")           \
    X(RectCutUtil, U, 0x24393728, 0x19A81C2F, 1, "Cut", "Rect Cut")           \
    X(CircCutUtil, U, 0x1F1E247E, 0x0B8A5D0E, 1, "Cut", "Circle Cut")         \
    X(ArcCutUtil, U, 0x23895432, 0x66C72887, 1, "Cut", "Arc Cut")             \
    X(RectUVUtil, U, 0x0D0B1715, 0x1B3C61E4, 1, "UV", "Rect UV")              \
    X(QuadUVUtil, U, 0x0612439F, 0x46DF62D8, 1, "UV", "Quad UV")              \
    X(RandUVUtil, U, 0x2D694777, 0x3DEC6562, 1, "UV", "Random UV")            \
    X(JoinUtil, U, 0x4D4917A3, 0x6633699C, 0, "Edit", "Join")                 \
    X(ExplodeUtil, U, 0x503374B8, 0x11D30133, 0, "Edit", "Explode")           \
    X(KaldoObj, O, 0x6232479D, 0x5CE4796A, 0, "General", "KALDO Obj")         \
    X(HCellVerTestUtil, U, 0x00E70986, 0x1BA65400, 0, "Debug", "HCell Ver Test")
