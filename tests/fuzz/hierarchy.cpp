// Serves arbitrary bytes as the hierarchy file of a fixed model of three objects.
#include "ModelFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::runWithCompanion(data, size, ".hir",
        "o a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\no b\nv 0 0 1\nv 1 0 1\nv 0 1 1\nf 4 5 6\n"
        "o c\nv 0 0 2\nv 1 0 2\nv 0 1 2\nvn 0 0 1\nf 7//1 8//1 9//1\n");
}
