// maxhost's scripts of what a user does: one step a line, '#' starts a comment. The mouse steps
// act at a world point of the top view (x and y in system units, 50 pixels a unit around the
// window's centre (320, 240), the construction plane the world's XY plane):
//   create CLASS NAME      a new object of the class (by class name) in a new node NAME, its
//                          creation opened (BeginEditParams with BEGIN_EDIT_CREATE); the mouse
//                          steps go to its create call-back, the node following its matrix
//   edit NAME              the node's object edited (BeginEditParams); the mouse steps go to the
//                          current command mode's call-back
//   end                    the creation, the edit or the utility closed (EndEditParams)
//   press X Y | release X Y | drag X Y | move X Y | rightclick X Y | dblclick X Y
//                          the left button down, up, a move with it down, a move without it, the
//                          right button, a double click
//   draw FILE              the view redrawn (every node's object displays itself in it, then
//                          gives its render items), its recording rasterised into a PNG
//   items NAME FILE        the node's render items of the last draw: their kinds printed, each
//                          item's mesh as OBJ after a line "# item K KIND" into FILE
//   nodes                  one line per node: name, faces of its mesh
//   obj NAME FILE          the node's mesh as OBJ
//   select NAME            the node becomes the host's only selected node
//   where NAME             the node's position (its transform's translation at time 0)
//   save FILE | load FILE | reset   the scene written, read (reset first), reset
//   set PARAM VALUE        the open object's parameter PARAM (the name its description gives,
//                          any case, it may hold spaces; or its id) set on its rollout as a user does: a
//                          spinner typed into (its change message to the rollout), radio button
//                          VALUE (0 first) clicked, a check box clicked when it is not VALUE (0, 1)
//   params                 one line per parameter of the open object with a control: id, name,
//                          control (a closed rollout marked)
//   call FUNCTION [ARG...] a MAXScript function called (integer words as integers, others as
//                          strings); its answer or its error printed
//   toolbar ID [POSITION]  the plug-in's toolbar button ID clicked (its fly-off at POSITION
//                          first); a creation it starts opens in a new node named after the
//                          object, a utility it opens opens in the utility panel
// Each step prints one line; the first failing step stops the script.
#pragma once

#include <string>
#include <vector>

class MaxHost;

struct MaxHostStep {
    enum Kind {
        kCreate,
        kEdit,
        kEnd,
        kMouse,
        kNodes,
        kObj,
        kSave,
        kLoad,
        kReset,
        kDraw,
        kSet,
        kParams,
        kCall,
        kToolbar,
        kSelect,
        kWhere,
        kItems
    };
    Kind kind = kEnd;
    int line = 0;
    // kMouse: the host message (MOUSE_POINT, MOUSE_MOVE, MOUSE_FREEMOVE, MOUSE_PROPCLICK,
    // MOUSE_DBLCLICK) and its flags.
    int message = 0;
    int flags = 0;
    double x = 0;
    double y = 0;
    // The words after the verb (class and name, name, name and file, file; the parameter's words
    // and the value; the function and its arguments; the button id and position).
    std::vector<std::string> words;
};

// The steps of a script; false with the line's number and why in error (nothing run).
bool ParseMaxHostScript(const std::string& text, std::vector<MaxHostStep>& steps, std::string& error);
// The steps run on host (loaded and initialised); false with the failing step's line in error.
bool RunMaxHostScript(MaxHost& host, const std::vector<MaxHostStep>& steps, std::string& error);
