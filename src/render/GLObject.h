// GLObject: the base of reference-counted objects that own OpenGL data
// (textures, fonts). The data can be dropped and rebuilt from the object's
// file while the object lives on. Created and used on the main thread only.
#pragma once

#include "core/RefCounting.h"

namespace JX {

struct ResourceParameters;

class GLObject : public RefCounting {
public:
    ~GLObject() override = default;

    // Deletes the OpenGL data. (RefCounting::release drops a reference instead.)
    virtual void releaseDeviceData() = 0;
    virtual void unload() { releaseDeviceData(); }
    virtual bool isValid() const { return name_ != 0; }
    // Obtains an OpenGL name; false when none could be had.
    virtual bool create() = 0;
    // Makes the object current for drawing.
    virtual void bind() = 0;
    // Applies the load options of the object's resource entry.
    virtual void setParameters(const ResourceParameters&) { }

    // Asked by the resource registry before reusing a loaded object.
    bool hasData() const { return isValid(); }
    unsigned name() const { return name_; }

protected:
    unsigned name_ = 0;
};

} // namespace JX
