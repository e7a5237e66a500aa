// Model: a tree of nodes, each with meshes and a local transform, read from an OBJ file
// (with its material libraries and optional hierarchy file) by the resource registry.
// Reference counted; layout model items hold references; main thread only.
#pragma once

#include "core/Array.h"
#include "core/RefCounting.h"
#include "data/Resource.h"
#include "render/Mesh.h"

#include <cstdint>

namespace JX {

class FileData;

class Model : public RefCounting {
public:
    static constexpr int resourceKind = ResourceKind_Model;
    using Meshes = Array<Mesh*, DeletePolicy_Release>;
    using Children = Array<Model*, DeletePolicy_Release>;

    explicit Model(uint32_t id = 0);

    // Reads "scale" (a decimal number; 0 means none).
    void setParameters(const ResourceParameters& parameters);
    // Parses the file as OBJ and applies the scale; false only for an unreadable file.
    bool load(const FileData& file);
    bool hasData() const { return true; }
    // The model keeps no OpenGL object of its own; its textures are their own resources.
    void releaseDeviceData() { }

    // Draws the tree with the current render state, each node inside its local transform.
    void draw() const;
    // Scales every mesh's positions, children first; a mesh shown twice is scaled twice.
    void scaleGeometry(float x, float y, float z);
    // The first child with that id, or null.
    Model* findChild(uint32_t childId) const;

    // Totals over the tree, counting a shared mesh each time it is shown.
    unsigned vertexCount() const;
    unsigned triangleCount() const;
    unsigned meshCount() const;
    // Smallest and largest position over every mesh; false when there is none.
    bool bounds(float low[3], float high[3]) const;

    uint32_t id;
    Meshes meshes;
    Children children;
    // Column-major.
    float localTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float scale = 0.0f;
};

} // namespace JX
