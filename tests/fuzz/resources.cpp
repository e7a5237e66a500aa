// Reads arbitrary bytes as a resource list (sealed or plain) into a registry.
#include "data/Resources.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JX::TString text;
    text.assign(reinterpret_cast<const char*>(data), size);
    JX::Resources registry;
    registry.define(text, 1024, 768);
    return 0;
}
