#include "core/DecimalText.h"

namespace JX {

bool parseDecimal(std::string_view text, uint64_t maximum, uint64_t& out)
{
    if (text.empty() || text.size() > 20)
        return false;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Checks before multiplying: with maximum 255 and value 25, digit 6 gives (255 - 6) / 10 =
        // 24, so 256 is refused, while digit 5 gives 25, so 255 is accepted.
        if (digit > maximum || value > (maximum - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

} // namespace JX
