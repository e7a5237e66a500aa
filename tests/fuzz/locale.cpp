// Reads arbitrary bytes as a text file into a table and looks keys up and
// translates texts that name them.
#include "appcore/Locale.h"
#include "appcore/LocaleFromXML.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    JX::Locale locale;
    JX::LocaleFromXML reader(locale);
    reader.parse(text.c_str());
    for (const char* name : {"%play", "%%50", "%", "menu_options"}) {
        const JX::TString key(name);
        locale.translate(key);
        locale.textOf(name);
    }
    if (locale.count() > 0 && !locale.isSorted())
        __builtin_trap();
    return 0;
}
