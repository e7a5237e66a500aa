// Serves arbitrary bytes as the material library of a fixed model (and of any library it names).
#include "ModelFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::runWithCompanion(data, size, ".mtl",
        "mtllib lib.mtl\no a\nusemtl m\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n"
        "o b\nusemtl n\nv 0 0 1\nv 1 0 1\nv 0 1 1\nvt 0 0\nf 4/1 5/1 6/1\n");
}
