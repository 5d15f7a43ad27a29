// BFile: the shape files' C stream with C-locale scanning and printing, and lengths stored in meters.
#include "core/foundation/BFile.h"

#include <cstdarg>

#include "core/foundation/NumberText.h"
#include "core/foundation/SysIO.h"

int WFScanf(std::FILE* file, const char* fmt, ...)
{
    const CNumbersScope c;
    va_list args;
    va_start(args, fmt);
    int r = std::vfscanf(file, fmt, args);
    va_end(args);
    return r;
}

int WFPrintf(std::FILE* file, const char* fmt, ...)
{
    const CNumbersScope c;
    va_list args;
    va_start(args, fmt);
    int r = std::vfprintf(file, fmt, args);
    va_end(args);
    return r;
}

bool BFile::Open(const char* path, const char* mode)
{
    Close();
    m_file = path && mode ? std::fopen(path, mode) : nullptr;
    return m_file != nullptr;
}

void BFile::Close()
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

// Without a host object values pass unconverted.
bool BFile::ReadDBLuni(double& value)
{
    if (!m_file) return false;
    double v;
    if (WFScanf(m_file, "%lf\n", &v) != 1) return false;
    if (SysIO* io = sys.ObjDefer()) io->MetersToPlatf(v);
    value = v;
    return true;
}

bool BFile::ReadVEC3Duni(Vec3<double>& value)
{
    if (!m_file) return false;
    Vec3<double> v;
    if (WFScanf(m_file, "%lf %lf %lf\n", &v.x, &v.y, &v.z) != 3) return false;
    if (SysIO* io = sys.ObjDefer()) io->MetersToPlatf(v);
    value = v;
    return true;
}

int BFile::WriteDBLuni(double value)
{
    if (!m_file) return -1;
    if (SysIO* io = sys.ObjDefer()) io->PlatfToMeters(value);
    return WFPrintf(m_file, "%lf\n", value);
}

int BFile::WriteVEC3Duni(const Vec3<double>& value)
{
    if (!m_file) return -1;
    Vec3<double> v = value;
    if (SysIO* io = sys.ObjDefer()) io->PlatfToMeters(v);
    return WFPrintf(m_file, "%lf %lf %lf\n", v.x, v.y, v.z);
}
