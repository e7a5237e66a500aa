/*
 * Implements the model tree. load() runs the Wavefront parser into this model and then scales its
 * geometry. draw() walks the meshes and then the children inside nested matrices, and the counters
 * and bounds recurse the same way. setParameters() must come before load() for the scale to apply.
 */
#include "render/Model.h"

#include "core/NameHash.h"
#include "data/FileData.h"
#include "render/RAL.h"
#include "render/WavefrontParser.h"

#include <cstdlib>

namespace JX {

Model::Model(uint32_t id)
    : id(id)
{
}

void Model::setParameters(const ResourceParameters& parameters)
{
    // strtof returns 0 for text it cannot parse, which means no scale.
    if (const ResourceParameter* p = parameters.find(nameHash("scale")))
        scale = std::strtof(p->value.c_str(), nullptr);
}

bool Model::load(const FileData& file)
{
    WavefrontParser parser;
    const bool parsed = parser.parse(file.path().c_str(), file.contents(), *this);
    // The scale is applied even when parsing failed, to whatever meshes were read.
    if (scale != 0.0f)
        scaleGeometry(scale, scale, scale);
    return parsed;
}

void Model::draw() const
{
    // Push and pop compose this node's transform with its parent's and keep it from carrying over
    // to siblings.
    RAL::pushMatrix();
    RAL::multMatrix(localTransform);
    for (const Mesh* mesh : meshes)
        mesh->draw();
    for (const Model* child : children)
        child->draw();
    RAL::popMatrix();
}

void Model::scaleGeometry(float x, float y, float z)
{
    // A mesh shared by several nodes is scaled once per node that holds it.
    for (Model* child : children)
        child->scaleGeometry(x, y, z);
    for (Mesh* mesh : meshes)
        if (mesh->vertices)
            mesh->vertices->scalePositions(x, y, z);
}

Model* Model::findChild(uint32_t childId) const
{
    for (Model* child : children)
        if (child->id == childId)
            return child;
    return nullptr;
}

unsigned Model::vertexCount() const
{
    unsigned n = 0;
    for (const Mesh* mesh : meshes)
        n += mesh->vertices ? mesh->vertices->count() : 0;
    for (const Model* child : children)
        n += child->vertexCount();
    return n;
}

unsigned Model::triangleCount() const
{
    unsigned n = 0;
    // Leftover indices are ignored; seven indices count as two triangles.
    for (const Mesh* mesh : meshes)
        n += mesh->indices.count() / 3;
    for (const Model* child : children)
        n += child->triangleCount();
    return n;
}

unsigned Model::meshCount() const
{
    unsigned n = static_cast<unsigned>(meshes.count());
    for (const Model* child : children)
        n += child->meshCount();
    return n;
}

bool Model::bounds(float low[3], float high[3]) const
{
    bool any = false;
    // Before the first point, take() overwrites low and high instead of comparing, so the caller's
    // arrays need no starting values.
    auto take = [&](const float p[3]) {
        for (int i = 0; i < 3; ++i) {
            if (!any || p[i] < low[i])
                low[i] = p[i];
            if (!any || p[i] > high[i])
                high[i] = p[i];
        }
    };
    for (const Mesh* mesh : meshes) {
        if (!mesh->vertices)
            continue;
        for (unsigned v = 0; v < mesh->vertices->count(); ++v) {
            float p[3];
            mesh->vertices->position(v, p);
            take(p);
            any = true;
        }
    }
    for (const Model* child : children) {
        float childLow[3];
        float childHigh[3];
        // The child's box is in its own coordinates, without its localTransform. Setting any
        // between the two corners lets the high corner widen the box the low corner started.
        if (child->bounds(childLow, childHigh)) {
            take(childLow);
            any = true;
            take(childHigh);
        }
    }
    return any;
}

} // namespace JX
