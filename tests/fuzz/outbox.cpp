// Reads arbitrary bytes as outbox.dat (as they are and sealed). A file that
// does not read leaves the outbox empty; one that reads holds at most the
// outbox's capacity of valid scores and writes back to a text that reads to
// the same scores.
#include "data/SealedText.h"
#include "online/Outbox.h"

#include <cstdint>

namespace {

void check(JX::TString& bytes)
{
    JX::Outbox outbox;
    if (!outbox.parseFile(bytes)) {
        if (!outbox.empty())
            __builtin_trap();
        return;
    }
    if (outbox.size() > JX::Outbox::capacity)
        __builtin_trap();
    for (const JX::OutboxEntry& entry : outbox.entries())
        if (!JX::Outbox::isValid(entry))
            __builtin_trap();
    const JX::TString text = outbox.toText();
    JX::Outbox again;
    if (!again.parse(text.c_str(), text.length()) || !again.toText().equals(text))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JX::TString bytes;
    bytes.assign(reinterpret_cast<const char*>(data), size);
    JX::TString sealed = bytes;
    check(bytes);
    if (JX::seal(sealed, false))
        check(sealed);
    return 0;
}
