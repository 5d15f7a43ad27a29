// The shared start-up and shut-down of a host plug-in that has none of its own (the Cinema 4D
// build): the log with its banner, the class tables and registry, the options record and tree,
// the graphics interfaces and the global library.
#pragma once

#include "core/foundation/SObject.h"

class Lib;
class Opt;
class Tag;

class PluginDesc {
public:
    // Runs once when the plug-in loads; a second run (after ShutDown) empties both class tables
    // before registering again. Reports nothing; gives the address of g_lib.
    static SObject<Lib>* StartUp();
    // Saves the options, releases the graphics interfaces and frees Lib, tree and record; the
    // class tables, sys and the log path stay.
    static void ShutDown();

    // Steps a host's own start-up shares. Opens the log for writing and closes it at once, with
    // three more tries 50 ms apart.
    static void EmptyLog(const char* path);
    // Both class tables emptied, started again (64 buckets) and filled by RegisterAllCells.
    static void RestartClassTables();
    // The preset-path tag of the options tree (a tag of its global options), null without one.
    static Tag* PresetPathTag(Opt& opt);
};
