// The row functions of the transform utilities' panel descriptions (the table of EditPanels.cpp
// names them by class key).
#pragma once

class ObjPanel;

// The snap rows, then "Modify" ("Edit Mode"), "Move" ("Distance") and "Clone" ("Clone
// <ShiftKey>", "Clone Count", "Clone Mode").
void AddMoveUtilRows(ObjPanel& panel);
// The snap rows, then the empty group "Join" or "Explode".
void AddJoinUtilRows(ObjPanel& panel);
void AddExplodeUtilRows(ObjPanel& panel);
// The snap rows, then "Modify", "Rotate" ("Angle") and "Clone" on the angle tool.
void AddRotateUtilRows(ObjPanel& panel);
// The snap rows, then "Modify" and "Scale" ("Scale Mode", "Factor", "Scale Distance", "Full
// Distance").
void AddScaleUtilRows(ObjPanel& panel);
// The snap rows, then "Modify" and "Mirror" ("Cloned").
void AddMirrorUtilRows(ObjPanel& panel);
// The cut utilities: the snap rows and the cut rows (CutUtil::AddCutPanel), then the arc, circle,
// chain or rectangle tool's own section; the point cut and the knife have none.
void AddArcCutUtilRows(ObjPanel& panel);
void AddCircCutUtilRows(ObjPanel& panel);
void AddPointCutUtilRows(ObjPanel& panel);
void AddKnifeUtilRows(ObjPanel& panel);
void AddLineCutUtilRows(ObjPanel& panel);
void AddRectCutUtilRows(ObjPanel& panel);
