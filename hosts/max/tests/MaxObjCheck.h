// Outside checks of a mesh written as OBJ: the face count assimp reads, and a Python check of
// closure (every edge met once each way) and volume.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

inline std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

// The face count of "assimp info", -1 when it reports none.
inline int AssimpFaces(const std::string& obj)
{
    const std::string info = RunCommand("assimp info '" + obj + "' 2>&1");
    const std::size_t faces = info.find("\nFaces:");
    return faces == std::string::npos ? -1 : std::stoi(info.substr(faces + 7));
}

// "closed volume-ok\n" when the OBJ's triangles close and enclose volume (within tolerance).
inline std::string ClosedVolumeCheck(const std::filesystem::path& dir, const std::string& obj, double volume,
                                     double tolerance = 1e-9)
{
    const std::string script = (dir / "check.py").string();
    std::ofstream(script)
        << "import sys\n"
           "v=[];f=[]\n"
           "for l in open(sys.argv[1]):\n"
           "    p=l.split()\n"
           "    if p and p[0]=='v': v.append(tuple(map(float,p[1:4])))\n"
           "    if p and p[0]=='f': f.append([int(x.split('/')[0])-1 for x in p[1:4]])\n"
           "e={}\n"
           "for t in f:\n"
           "    for k in range(3): e[(t[k],t[(k+1)%3])]=e.get((t[k],t[(k+1)%3]),0)+1\n"
           "closed=all(n==1 and e.get((b,a))==1 for (a,b),n in e.items())\n"
           "vol=0.0\n"
           "for a,b,c in f:\n"
           "    A,B,C=v[a],v[b],v[c]\n"
           "    vol+=(A[0]*(B[1]*C[2]-B[2]*C[1])-A[1]*(B[0]*C[2]-B[2]*C[0])+A[2]*(B[0]*C[1]-B[1]*C[0]))/6\n"
           "want=float(sys.argv[2])\n"
           "tol=float(sys.argv[3])\n"
           "print('closed' if closed else 'open', 'volume-ok' if abs(abs(vol)-want)<tol else 'volume %r'%vol)\n";
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, " %.17g %.17g", volume, tolerance);
    return RunCommand("python3 '" + script + "' '" + obj + "'" + numbers);
}
