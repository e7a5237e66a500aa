// Sound: one short sound effect held whole in an OpenAL buffer, loaded from
// a PCM WAV file. A reference-counted resource of the registry; the sound
// manager lists the ones the current screen uses. User-interface thread only.
#pragma once

#include "core/RefCounting.h"
#include "data/FileData.h"
#include "data/Resource.h"

#include <cstddef>
#include <cstdint>

namespace JX {

class Sound : public RefCounting {
public:
    static constexpr int resourceKind = ResourceKind_Sound;

    explicit Sound(uint32_t id)
        : id_(id)
    {
    }
    ~Sound() override;

    // "volume" (a decimal number), "loop" and "single_instance" ("true" turns them on).
    void setParameters(const ResourceParameters& parameters);
    bool load(FileData& file) { return loadBytes(file.bytes(), file.size()); }
    // Reads a WAV file into a new buffer; on failure the sound keeps what it had.
    [[nodiscard]] bool loadBytes(const uint8_t* bytes, size_t size);
    bool hasData() const { return buffer_ != 0; }
    // Deletes the buffer; the registry reloads the file on the next acquire.
    void releaseDeviceData();

    uint32_t id() const { return id_; }
    float volume() const { return volume_; }
    bool loop() const { return loop_; }
    // A play request is ignored while this sound still plays on some line.
    bool singleInstance() const { return singleInstance_; }
    unsigned int buffer() const { return buffer_; }

private:
    uint32_t id_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool singleInstance_ = false;
    unsigned int buffer_ = 0;
};

} // namespace JX
