// TextureManipulator: a hook that may rework a texture's decoded pixels (and
// its upload options) before upload, chosen by the texture's "manipulator"
// parameter. TextureManipulators is the process-wide ordered list of them,
// created on first use and owning its entries until exit. Main thread only.
#pragma once

#include "core/Array.h"

#include <cstdint>

namespace JX {

class Texture;
struct Image;

class TextureManipulator {
public:
    explicit TextureManipulator(uint32_t id)
        : id_(id)
    {
    }
    TextureManipulator(const TextureManipulator&) = delete;
    TextureManipulator& operator=(const TextureManipulator&) = delete;
    virtual ~TextureManipulator() = default;

    // The name hash of the manipulator's name.
    uint32_t id() const { return id_; }
    // May replace the pixels (and so the size) and change the texture's upload options.
    virtual void manipulate(Texture& texture, Image& image) = 0;

private:
    uint32_t id_;
};

class TextureManipulators {
public:
    static TextureManipulators& instance();

    // Takes ownership; false (and the manipulator destroyed) when the list cannot grow.
    bool add(TextureManipulator* manipulator);
    // Runs every manipulator with this id, in the order they were added.
    void apply(uint32_t id, Texture& texture, Image& image);
    void clear() { list_.clear(); }
    size_t count() const { return list_.count(); }

private:
    TextureManipulators() = default;

    Array<TextureManipulator*, DeletePolicy_Delete> list_;
};

} // namespace JX
