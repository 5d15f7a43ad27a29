// Headless run of what the system has so far; every layer adds its steps here.
#include <cstdio>

int main()
{
    std::printf("kaldo demo: nothing to run yet\n");
    return 0;
}
