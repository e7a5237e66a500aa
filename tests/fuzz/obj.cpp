// Parses arbitrary bytes as an OBJ model (no companion files), then scales, measures and draws it.
#include "ModelFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > fuzz::maxModelInput)
        return 0;
    fuzz::Companion::suffix = nullptr;
    JX::TString text;
    text.assign(reinterpret_cast<const char*>(data), size);
    fuzz::parseAndDraw(text);
    return 0;
}
