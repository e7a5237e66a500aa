// Movie: a movie resource. Nothing in the game plays movies, so the object
// only keeps its file path and load parameters. Reference counted, held by the
// resource registry; user-interface thread only.
#pragma once

#include "core/RefCounting.h"
#include "core/TString.h"
#include "data/Resource.h"

namespace JX {

class Movie : public RefCounting {
public:
    static constexpr int resourceKind = ResourceKind_Movie;
    static constexpr bool opensByPath = true;

    explicit Movie(uint32_t hash) : hash_(hash) {}

    void setParameters(const ResourceParameters& parameters) { parameters_ = parameters; }
    // Remembers the file; true when it is readable.
    [[nodiscard]] bool open(const char* path);
    bool hasData() const { return !path_.empty(); }
    void releaseDeviceData() {}

    uint32_t hash() const { return hash_; }
    const TString& path() const { return path_; }
    const ResourceParameters& parameters() const { return parameters_; }

private:
    uint32_t hash_;
    TString path_;
    ResourceParameters parameters_;
};

} // namespace JX
