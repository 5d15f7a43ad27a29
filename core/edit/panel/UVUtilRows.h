// The panel section the UV utilities share: the material choices and the UV map rows.
#pragma once

class ObjPanel;

// The group "Materials" ("Apply" with its material combo, with withOnly "Prefer" with its combo,
// else the "Only" choice as hidden data, the button "Rescan Materials"), a separator, the group
// "UV Maps" (the combo "UV Map" of the listed maps, the button "Create UV Map") and a separator.
// Each combo records its path (two paths) and then its items path.
void AddUvMatPanel(ObjPanel& panel, bool withOnly);

// The rectangle UV utility's rows: the snap rows, AddUvMatPanel with the "Only" rows, the group
// "Rect UV" ("Mapping Type"; "Plane Thresh" in "Plane"; "Project Angle" and "Back Projection" in
// "Project"; "Align Polygons" outside "Project"), a separator, "Rect Mode", "Size U", "Size V".
void AddRectUVUtilRows(ObjPanel& panel);
// The random UV utility's rows: group "Random UV" (open) with "Offset U", "Offset V" (lengths),
// "Rotate UV" (an angle, -pi to pi) and "Scale UV" (a fraction, 0 up) on "Data".
void AddRandUVUtilRows(ObjPanel& panel);
// The quad UV utility's rows: group "Quad UV mapping" (open), AddUvMatPanel without the "Only"
// rows, group "Quad UV" ("Size U" and "Size V" enabled while not stretched, "Stretch U",
// "Stretch V"), a separator, "Align UV" (the tool's "OrientHV"), "Flip U", "Flip V".
void AddQuadUVUtilRows(ObjPanel& panel);
