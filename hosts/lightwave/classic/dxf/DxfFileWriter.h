// The DXF export's writer: dxflib's ASCII writer with every group going through our own
// formatting (no locale) into a save by write-and-rename, and the export's file layout over it.
#pragma once

#include <dl_writer_ascii.h>

#include <string>

#include "core/foundation/SafeSave.h"

class DL_Dxf;
class Curs;
class Polys;

// What an export wrote and what it left out.
struct DxfExportStats {
    enum Skip : int { kBadNumber, kShortFace, kShortSegment, kSkipCount };
    long long facesRead = 0;  // faces before triangulation
    long long triangles = 0;  // 3DFACE entities
    long long lines = 0;      // LINE entities
    long long splines = 0;    // SPLINE entities
    long long skipped[kSkipCount] = {};

    std::string Text() const;
    void Log() const;
};

// The counts of the last export (kept for tests).
DxfExportStats& DxfLastExportStats();

// The real as dxflib's writer gives it in the C locale: "%.16f" cut after the last non-zero
// decimal, one decimal kept ("0.0", "2.0", "123456.5").
std::string DxfRealText(double value);

// The base is made with an empty name, so its own stream never opens; the groups are written
// through SafeSave to "<path>.tmp" and renamed over the target by Commit.
class DxfFileWriter : public DL_WriterA {
public:
    DxfFileWriter();
    ~DxfFileWriter() override;

    // False when the temporary file cannot be made.
    bool Open(const char* path);
    // True only when every write, the close and the rename succeeded; otherwise the target is
    // as it was and no temporary file is left.
    bool Commit();
    bool Failed() const { return m_failed; }

    void dxfReal(int gc, double value) const override;
    void dxfInt(int gc, int value) const override;
    void dxfHex(int gc, int value) const override;
    void dxfString(int gc, const char* value) const override;
    void dxfString(int gc, const std::string& value) const override;

private:
    void Group(int gc, const char* value, std::size_t length) const;

    mutable SafeSave m_save;
    mutable bool m_failed = false;
};

// The whole file in order: header, tables (layerCount below 1 declares 1), blocks, the
// entities of polys and curs (either may be null), done() called right after the entities,
// objects, EOF. polys's faces are triangulated in place.
void DxfWriteDocument(DL_Dxf& dxf, DL_WriterA& dw, int layerCount, Polys* polys, const Curs* curs,
                      DxfExportStats& stats, void (*done)(void*), void* doneData);
