// The application the launch benchmark starts: it writes the moment its
// process began running its own code (CLOCK_MONOTONIC, in nanoseconds) to the
// file it is given, and ends.
#include <cstdio>
#include <time.h>

int main(int argc, char** argv) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (argc < 2)
        return 2;
    FILE* mark = std::fopen(argv[1], "w");
    if (!mark)
        return 1;
    std::fprintf(mark, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fclose(mark);
    return 0;
}
