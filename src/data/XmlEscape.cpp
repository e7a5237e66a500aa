#include "data/XmlEscape.h"

namespace JX {

void appendXmlEscaped(TString& out, const TString& value)
{
    for (const char* p = value.c_str(); *p; ++p) {
        const char c = *p;
        switch (c) {
        case '"': out.append("&quot;"); break;
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        default:
            if (static_cast<unsigned char>(c) < 32)
                out.appendFormat("&#%d;", c);
            else
                out.append(c);
        }
    }
}

} // namespace JX
