// FreeTypeLibrary: the one FreeType library instance that all loaded fonts
// share. The first font to load creates it, the last one to release destroys
// it. Main thread only.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace JX {

class FreeTypeLibrary {
public:
    // Counts one more user and answers the library; null (and no user counted) when it cannot be created.
    static FT_Library acquire();
    // Drops one user; the last one destroys the library.
    static void drop();
    static int users();
};

} // namespace JX
