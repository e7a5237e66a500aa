/*
 * Stores the path only after it proves to be a readable regular file.
 */
#include "data/Movie.h"

#include "data/PathBuilder.h"

namespace JX {

bool Movie::open(const char* path)
{
    if (!PathBuilder::isReadable(path))
        return false;
    path_ = path;
    return true;
}

} // namespace JX
