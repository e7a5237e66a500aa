#include "audio/Song_Ogg.h"

#include <climits>

namespace JX {

bool Song_Ogg::open(const char* path)
{
    close();
    if (startDecoding(path))
        return true;
    close();
    return false;
}

bool Song_Ogg::startDecoding(const char* path)
{
    if (!decoder_.open(path))
        return false;
    const int channels = decoder_.channels();
    const long rate = decoder_.rate();
    // Streams are played as mono or stereo; more channels would play as noise.
    if (channels < 1 || channels > 2 || rate <= 0 || rate > INT_MAX)
        return false;
    return startStreaming(channels == 2, static_cast<int>(rate));
}

void Song_Ogg::close()
{
    Song_OpenAL::close();
    decoder_.close();
}

} // namespace JX
