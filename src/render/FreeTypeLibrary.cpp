/*
 * Shares one FreeType library through a user count: acquire creates it when absent, and the drop
 * that brings the count to zero destroys it.
 */
#include "render/FreeTypeLibrary.h"

namespace JX {

namespace {

FT_Library library = nullptr;
int userCount = 0;

} // namespace

FT_Library FreeTypeLibrary::acquire()
{
    if (!library && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return nullptr;
    }
    ++userCount;
    return library;
}

void FreeTypeLibrary::drop()
{
    // A drop without a matching acquire changes nothing.
    if (userCount <= 0)
        return;
    if (--userCount == 0) {
        FT_Done_FreeType(library);
        library = nullptr;
    }
}

int FreeTypeLibrary::users()
{
    return userCount;
}

} // namespace JX
