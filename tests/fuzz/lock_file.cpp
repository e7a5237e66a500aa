// Reads arbitrary bytes as the player folder's lock file: the process id found is either
// none or a possible one.
#include "appcore/PlayerFolderLock.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const pid_t pid = JX::PlayerFolderLock::parseProcessId(data, size);
    if (pid < 0 || pid >= JX::PlayerFolderLock::maxProcessId)
        __builtin_trap();
    return 0;
}
