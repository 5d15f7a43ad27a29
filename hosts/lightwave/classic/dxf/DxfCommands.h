// The Modeler command texts of the DXF import: the layer selection and naming commands for one
// layer and the final selection of every imported layer.
//
// A layer name comes from the file: a double quote, a byte below 0x20 and 0x7F become '_', and the
// name is cut on a UTF-8 boundary to kDxfLayerNameBytes bytes, so that the text fits the host's
// kDxfCommandBytes-byte command buffer with its closing quote. A text that would still not fit is
// never made (the functions answer false).
#pragma once

#include <string>

inline constexpr int kDxfCommandBytes = 64;
inline constexpr int kDxfLayerNameBytes = 48;

// "SETALAYER \"n\"" for the 1-based layer n.
bool DxfSetLayerText(int n, std::string& text);
// "SETLAYERNAME \"name\"" with the name made safe as above.
bool DxfSetLayerNameText(const std::string& name, std::string& text);
// "SETALAYER \"1 2 ... count \"": every number followed by a blank; "SETALAYER \"\"" for none.
std::string DxfAllLayersText(int count);
// The name as the naming command carries it.
std::string DxfSafeLayerName(const std::string& name);
