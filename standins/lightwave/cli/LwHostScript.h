// lwhost's scripted tool runs: one step a line, '#' starts a comment. Steps:
//   activate SERVER            the tool's activation (version 4); a run stays active until done
//   panel                      the tool's form
//   set ID int V | set ID float V | set ID vec X Y Z    a form value (ID in hex or decimal)
//   press ID                   a form button; the messages it showed. After done, a press on the
//                              last form (destroyed): the host's log lines, nothing else runs
//   down VIEW X Y Z [PIXEL]    a mouse-down at a world point of side (or right), top, front
//                              (the view's pixel size, 0.01 until a view step sets it); VIEW
//                              perspective: the ray from the camera at (0, 0, 10) looking along -Z
//   altdown VIEW X Y Z [PIXEL] the same with the alternate button; up VIEW X Y Z [PIXEL] an up
//   cube X Y Z SIZE            a cube of faces from that corner, selected (no tool needed)
//   box X0 Y0 Z0 X1 Y1 Z1      a box of faces between the two corners, selected
//   face X Y Z X Y Z X Y Z …   one face through three points or more, selected
//   deselect | delete-selected the selected polygons deselected, respectively removed
//   help                       the help callback; the host messages it showed, one a line
//   drag VIEW X Y Z [PIXEL]    the drag (adjust of handle 0) to a world point
//   move VIEW X Y Z [PIXEL]    the mouse moved there (the move slot); the builds so far
//   step                       the host asks test and applies its answer
//   build                      the build callback on a fresh edit
//   draw VIEW PIXEL FILE       the draw callback into a recording wire draw, written as text
//   end keep | end             the end callback, committing or rolling back the open build
//   accept                     the same as "end keep"; both print the module's dones so far and
//                              the last one's error and selection flags
//   done                       the done callback; the forms go
//   save FILE                  the current object as OBJ and FILE.json
//   answer-file FILE           the next file request answers FILE (chosen)
//   answer-text TEXT           the next text requester answers the rest of the line (empty cancels)
//   command SERVER             a command's activation (version 3); its answer and messages
//   view VIEW CX CY CZ PIXEL [W H]  the view's centre, pixel size and size (800 x 600)
//   click VIEW PX PY           a mouse-down at a pixel of the view (from the top-left, y down)
//   button VIEW LABEL          a click on the viewport button drawn with that label
//   select-layer N             every polygon of layer N selected
//   texture-map NAME           the current texture map (the state query's answer)
//   surface-color NAME R G B | surface NAME   a surface recoloured, shown ("…" for blanks)
// Each step prints one line; the first failing step stops the script.
#pragma once

#include <string>

#include "standins/lightwave/LwHost.h"

// The script's steps run on host (started); false with the failing line in error.
bool RunLwHostScript(LwHost& host, const std::string& text, std::string& error);
// The recorded draw's text ("M x y z style", "L x y z mode", "C x y z radius mode",
// "T x y z justification text", one a line, full precision; a text's line breaks become spaces).
std::string WireText(const class LwRecWireDraw& draw);
