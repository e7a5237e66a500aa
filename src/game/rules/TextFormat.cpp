/*
 * Copies format into out one character at a time, turning "%%" into "%" and only the first "%s"
 * into argument.
 */
#include "game/rules/TextFormat.h"

namespace Tolvik {

void format_with_argument(JX::TString& out, const char* format, const char* argument)
{
    out.clear();
    bool argument_used = false;
    for (const char* p = format; *p; ++p) {
        // p[1] is read only while *p is nonzero, so a trailing "%" sees the terminator and is
        // copied as it is.
        if (*p == '%' && p[1] == '%') {
            out.append('%');
            ++p;
        } else if (*p == '%' && p[1] == 's' && !argument_used) {
            out.append(argument);
            argument_used = true;
            ++p;
        } else {
            out.append(*p);
        }
    }
}

} // namespace Tolvik
