// The instance export commands (ExportInstance.cpp) and what their output is made of: the placement
// record, the rotation angles of an instance's frame, the data file's line, and the rules that
// turn a part name into a file path and a SAVE command.
#pragma once

#include <string>

#include "core/foundation/CSys.h"
#include "core/mesh/ShpInst.h"
#include "standins/lightwave/LwModule.h"

namespace ExportInstance {

// Position x, y, z; heading, pitch, bank (degrees); scale x, y, z (the instance's size over the
// shape's reference size, each axis in the instance's own order).
struct MoveHPBScale {
    double v[9];
};

inline constexpr const char* kNotExported = "Shape name not exported: ";
inline constexpr const char* kCannotWrite = "Cannot write ";
inline constexpr const char* kSavedTwice = "Two shapes exported to one file: ";
// The longest Modeler command text the export builds.
inline constexpr int kMaxCommand = 511;

// A part name usable as one file-name component: not empty, no "/", "\\", "..", quote or control
// character.
bool IsPartNameExportable(const char* name);
// folder and name with one separator between them (none added after a trailing one; name alone
// for an empty folder).
std::string JoinFolder(const std::string& folder, const std::string& name);
// The path up to and with its last separator; "" for a path without one.
std::string FolderOf(const std::string& path);
// SAVE"path" in command; false (command empty) for a path with a quote or a control character or
// a command longer than kMaxCommand.
bool SaveCommand(const std::string& path, std::string& command);
// The frame's heading and pitch (in (-360, 0]) and bank (in [0, 360)), in degrees, from its first
// two axes.
void Angles(const CSys<double>& frame, double& heading, double& pitch, double& bank);
// Whether the frame's handedness differs from the unrotated Modeler frame's.
bool IsMirrored(const CSys<double>& frame);
// The instance's record over the shape's reference size (a 0 component divides by 1); a mirrored
// frame's third scale component negated.
MoveHPBScale Placement(const ShpInst& inst, const Vec3<double>& reference);
// The data file's line of a record: "%lf, %lf, %lf; %lf, %lf, %lf; %lf, %lf, %lf \n" with the
// scale printed as its first, third and second components.
std::string PlacementLine(const MoveHPBScale& m);

}  // namespace ExportInstance

int Activate_q_ExportInstData(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_ExportInstLwo(int version, LwGlobalFunc global, void* local, void* serverData);
