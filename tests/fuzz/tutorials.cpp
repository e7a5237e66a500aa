// Reads arbitrary bytes as tutorials.dat into a set of hints, then checks that what the game
// would write back reads again to the same flags.
#include "layout/Tutorials.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    JX::Tutorials tutorials;
    for (int id : {0, 1, 2, 7, 39, 1000})
        tutorials.Register(id, "play", 10);
    tutorials.LoadText(text.c_str());
    const JX::TString written = tutorials.ToText();
    JX::Tutorials again;
    for (int id : {0, 1, 2, 7, 39, 1000})
        again.Register(id, "play", 10);
    if (!again.LoadText(written.c_str()))
        __builtin_trap();
    for (int id : {0, 1, 2, 7, 39, 1000})
        if (again.Find(id)->shown != tutorials.Find(id)->shown)
            __builtin_trap();
    return 0;
}
