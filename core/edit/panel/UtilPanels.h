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
