// DocObj, the geometry inspection overlay: an object that builds nothing and, when drawn, labels
// the geometry it holds (point indices or positions, element, curve, polygon, surface, segment and
// edge numbers, edge tangents and normals, knots with their multiplicities, iso points with their
// derivatives), as the options tree's "Doctor" record (DocObjData), which it links, chooses.
#pragma once

#include "core/scene/GObj.h"

class Opt;

class DocObj : public GObj {
    KALDO_CELL_KEYS(DocObj, GObj)
public:
    enum : int { kData = 2 };

    // The object on elem, its tags, and "Data" linked to opt's "Doctor" record.
    DocObj(Elements& elem, Opt& opt);
    DocObj(const DocObj&) = delete;
    DocObj& operator=(const DocObj&) = delete;
    ~DocObj() override;

    static Cell* Create() { return nullptr; }

    // No tag: the object's tags, then "Data"; two tags: "Data"; more: nothing.
    void AllocTags() override;
    // Releases what "Data" refers to and refers to tag.
    void SetData(Tag& tag);
    // The record "Data" refers to; null without one.
    HCell* Data() const;

    // Nothing is built.
    bool Build(double) { return false; }
    bool IsBuild() const override { return true; }
    bool IsModify() const override { return false; }
    bool IsLinkMe() const override { return false; }
    // The labels and marks the record asks for, in brush 1; nothing without a record.
    void Draw(Viewport& v, Scene& scene) override;
};
