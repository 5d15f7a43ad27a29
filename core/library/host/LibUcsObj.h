// The base of the library's objects on the host object layer, and the name their nodes take.
#pragma once

#include "core/foundation/DynamicString.h"
#include "core/tools/host/UcsObj.h"

class LibView;

// UcsObj with the count of the object tags it makes ("SetSuggest", "UV"): the library's objects
// declare their own tags after them.
class LibUcsObj : public UcsObj {
public:
    using UcsObj::UcsObj;
    static constexpr int kTagCount = 2;
};

// The name of the library file the view browses, without its extension: the text from its last
// point on is cut when no "/" follows that point. False, out untouched, when the view browses no
// option.
bool LibFileStem(const LibView* view, DynamicString<char>& out);
