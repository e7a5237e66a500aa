/*
 * Keeps the process-wide manipulator list: add stores a pointer, or deletes it when the list
 * cannot grow, and apply runs each entry whose id matches, in list order.
 */
#include "render/TextureManipulator.h"

namespace JX {

TextureManipulators& TextureManipulators::instance()
{
    static TextureManipulators manipulators;
    return manipulators;
}

bool TextureManipulators::add(TextureManipulator* manipulator)
{
    if (!manipulator)
        return false;
    if (list_.append(manipulator) == 0) {
        delete manipulator;
        return false;
    }
    return true;
}

void TextureManipulators::apply(uint32_t id, Texture& texture, Image& image)
{
    for (TextureManipulator* manipulator : list_)
        if (manipulator->id() == id)
            manipulator->manipulate(texture, image);
}

} // namespace JX
