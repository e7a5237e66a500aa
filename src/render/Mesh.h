// Mesh: one drawable part of a model: a vertex list, triangle indices into it and a
// material. Reference counted (the models that show it hold references); main thread only.
#pragma once

#include "core/RefCounting.h"
#include "core/SmartPointer.h"
#include "render/IndexList.h"
#include "render/Material.h"
#include "render/VertexListBase.h"

#include <cstdint>
#include <memory>

namespace JX {

class Mesh : public RefCounting {
public:
    explicit Mesh(uint32_t id)
        : id(id)
    {
    }

    // Applies the material (when set), binds the vertices and draws the triangles.
    void draw() const;

    uint32_t id;
    // Null until the reader builds the mesh.
    std::unique_ptr<VertexListBase> vertices;
    IndexList<unsigned short> indices;
    // Without one, the mesh draws with whatever material was applied before.
    SmartPointer<Material> material;
};

} // namespace JX
