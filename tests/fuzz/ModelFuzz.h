// Shared by the model fuzz targets: parses an OBJ text with companion files served from
// memory, then scales, measures and draws the model through a driver table that draws
// nothing. Fuzz programs only.
#pragma once

#include "SilentDriver.h"
#include "core/TString.h"
#include "render/Model.h"
#include "render/RAL.h"
#include "render/WavefrontParser.h"

#include <cstdint>
#include <cstring>

namespace fuzz {

constexpr size_t maxModelInput = 16384;

// The fuzz input, served as the companion file whose path ends in the given suffix.
struct Companion {
    static inline const char* suffix = nullptr;
    static inline JX::TString text;

    static bool read(const char* path, JX::TString& out)
    {
        const size_t length = std::strlen(path);
        const size_t suffixLength = suffix ? std::strlen(suffix) : 0;
        if (!suffix || length < suffixLength || std::strcmp(path + length - suffixLength, suffix) != 0)
            return false;
        out = text;
        return true;
    }
};

inline void parseAndDraw(const JX::TString& obj)
{
    JX::RAL::installDriver(&silentDriver());
    auto* model = new JX::Model(0);
    JX::WavefrontParser parser(Companion::read);
    parser.parse("fuzz/model.obj", obj, *model);
    model->scaleGeometry(2.0f, 0.5f, -1.0f);
    float low[3];
    float high[3];
    model->bounds(low, high);
    model->draw();
    model->release();
}

// Keeps the input as the companion text and parses the fixed model text.
inline int runWithCompanion(const uint8_t* data, size_t size, const char* suffix, const char* obj)
{
    if (size > maxModelInput)
        return 0;
    Companion::suffix = suffix;
    Companion::text.assign(reinterpret_cast<const char*>(data), size);
    parseAndDraw(JX::TString(obj));
    return 0;
}

} // namespace fuzz
