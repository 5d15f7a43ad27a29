// Tag paths: the way from a root class through tags to one parameter. Legacy tags carry one to
// say where an old value goes now.
#pragma once

#include "core/cell/Synapser.h"

// One step: the class that declares the tag, the tag's position in it, and its value's class.
struct s_TagPathItem {
    unsigned long long m_owner_key = 0;
    Index m_index;  // -1 until set
    unsigned long long m_value_key = 0;
    const char* m_name = "";  // a constant text of the program; never streamed

    s_TagPathItem* Clone() const { return new s_TagPathItem(*this); }
};

template <>
struct ContainerCopy<s_TagPathItem> : ContainerCopyByClone<s_TagPathItem> {};

class TagPath : public Container<s_TagPathItem> {
public:
    TagPath() = default;
    TagPath(const TagPath& other) = default;
    TagPath& operator=(const TagPath& other) = default;
    ~TagPath() override;

    bool m_by_name = false;
    const char* m_name = "";
    DynamicString<char> m_text;
};
