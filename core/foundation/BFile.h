// The text file of the shape and preset files (the part the foundation needs): its open C
// stream, and the value readers and writers that store lengths in meters.
#pragma once

#include "core/sort/Compiler.h"

#include <cstdio>

#include "core/foundation/VEC.h"

// C scanf and printf rules on a stream, numbers as in the C locale whatever the process locale
// (the files are stored data); the scanner's result (-1 at the end of input or on an
// input failure before the first conversion) and the printed character count.
int WFScanf(std::FILE* file, const char* fmt, ...) KALDO_SCANF_FORMAT(2, 3);
int WFPrintf(std::FILE* file, const char* fmt, ...) KALDO_PRINTF_FORMAT(2, 3);

class BFile {
public:
    BFile() = default;
    ~BFile() { Close(); }
    BFile(const BFile&) = delete;
    BFile& operator=(const BFile&) = delete;

    bool Open(const char* path, const char* mode);
    void Close();
    std::FILE* File() const { return m_file; }

    // Read a stored length (meters) into host units; false when no file is open or the number
    // could not be read.
    bool ReadDBLuni(double& value);
    bool ReadVEC3Duni(Vec3<double>& value);
    // Write a host length as meters; the printed character count (-1 when no file is open).
    int WriteDBLuni(double value);
    int WriteVEC3Duni(const Vec3<double>& value);

private:
    std::FILE* m_file = nullptr;
};
