// Points the user's data folder at a temporary folder before any test runs,
// so the process-wide PathBuilder never creates folders in the real home.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class DataHomeEnvironment : public testing::Environment {
public:
    DataHomeEnvironment() { setenv("XDG_DATA_HOME", home_.path().c_str(), 1); }

private:
    TempFolder home_;
};

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new DataHomeEnvironment);

} // namespace
