// The check a DXF file passes before dxflib reads it, and the one guarded read.
//
// dxflib sizes arrays by counts the file declares (a spline's knots, control and fit points, a
// lightweight polyline's vertices, a leader's vertices, a hatch's loops and edges, a line type's
// dashes). DxfPreScan reads the group pairs as dxflib does (lines of at most 1023 bytes, cut at a
// NUL, white space stripped) and refuses a file in which such a count is negative, above
// kDxfMaxCount or above the pairs left in its entity, and a binary DXF. A count is read both as an
// integer and as a number, and the larger is checked. Over bytes for dxflib's stream reader it
// also refuses a line it cannot read whole.
#pragma once

#include <cstddef>
#include <string>

class DL_CreationInterface;
class DL_Dxf;

inline constexpr long long kDxfMaxCount = 1000000;

enum class DxfScan : int { kOk, kBinary, kCount, kLongLine };

class DxfPreScan {
public:
    // With wholeLines a line of kLineMax bytes or more is refused: dxflib's stream reader cannot
    // read past one (its file reader reads it in pieces, as the scan does otherwise).
    explicit DxfPreScan(bool wholeLines = false) : m_wholeLines(wholeLines) {}

    // The bytes of the file in order, in pieces of any size.
    void Feed(const char* data, std::size_t size);
    // The verdict over everything fed.
    DxfScan Finish();

    static DxfScan Scan(const char* data, std::size_t size, bool wholeLines = false);
    // False when the file cannot be opened (verdict untouched).
    static bool ScanFile(const std::string& path, DxfScan& verdict);

private:
    void FlushHead();
    // Reads into the current line up to its end; the bytes taken.
    std::size_t Line(const char* data, std::size_t size);
    void EndLine();
    void EndPair();
    void EndEntity();

    static constexpr int kLineMax = 1023;  // dxflib's line buffer less its NUL
    static constexpr int kKeep = 63;       // bytes of a line kept for its number or name

    bool m_wholeLines;
    DxfScan m_verdict = DxfScan::kOk;
    bool m_start = true;
    std::size_t m_fileBytes = 0;
    char m_head[20] = {};
    // The line being read.
    char m_line[kKeep + 1] = {};
    int m_lineKept = 0;
    int m_lineBytes = 0;
    bool m_lineCut = false;  // a NUL ended the text
    bool m_keep = true;      // the line's text is read (a code, an entity name or a count)
    // The pair being read: the code line kept while the value line is read.
    bool m_haveCode = false;
    long long m_code = 0;
    // The entity being read.
    int m_entity = 0;  // index into the kinds with counts, -1 none
    long long m_entityPairs = 0;
    long long m_entityNeed = 0;
};

enum class DxfRead : int { kOk, kNotOpened, kRefused, kThrew };

// The verdict as a short text for the log.
const char* DxfReadText(DxfRead r);

// The pre-scan, then DL_Dxf::in over the file inside the module's one catch of std::exception.
DxfRead DxfReadFile(DL_Dxf& dxf, const std::string& path, DL_CreationInterface& receiver);
// The same over bytes in memory, through dxflib's stream reader.
DxfRead DxfReadBytes(DL_Dxf& dxf, const char* data, std::size_t size, DL_CreationInterface& receiver);
