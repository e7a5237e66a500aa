// Expands arbitrary bytes as a layout text, with a few in-memory include files
// (one that defines, one that includes itself), then checks the size bound.
#include "core/TString.h"
#include "data/MacroPreprocessor.h"

#include <cstdint>
#include <cstring>

namespace {

// Larger inputs only slow the fuzzer down without reaching new code.
constexpr size_t maxInput = 8192;

bool readInclude(const char* name, JX::TString& out)
{
    if (std::strcmp(name, "macros.inc") == 0)
        out = "#define btn\n<b n='$0' y='$1' id='$#defnr'/>\n#enddef\n";
    else if (std::strcmp(name, "self.inc") == 0)
        out = "<s/>#include self.inc\n";
    else
        return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > maxInput)
        return 0;
    JX::TString text;
    text.assign(reinterpret_cast<const char*>(data), size);
    JX::expandMacros(text, readInclude);
    if (text.length() > JX::MacroLimits::maxLength || text.c_str()[text.length()] != '\0')
        __builtin_trap();
    return 0;
}
