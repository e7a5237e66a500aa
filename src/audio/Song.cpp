/*
 * Reads the "loop" parameter by name hash; when it is absent, looping stays as it was, which is on
 * for a new song.
 */
#include "audio/Song.h"

#include "core/NameHash.h"

namespace JX {

void Song::setParameters(const ResourceParameters& parameters)
{
    if (const ResourceParameter* loop = parameters.find(nameHash("loop")))
        loop_ = loop->valueHash == nameHash("true");
}

} // namespace JX
