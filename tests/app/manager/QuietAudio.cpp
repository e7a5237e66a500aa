// The manager opens the sound device; these tests need none, so OpenAL Soft is given its
// silent backend before anything opens a device.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class QuietAudio : public testing::Environment {
public:
    QuietAudio() { setenv("ALSOFT_DRIVERS", "null", 1); }
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new QuietAudio);

} // namespace
