// WavefrontParser: reads a model from Wavefront OBJ text, its MTL material libraries and
// an optional hierarchy file (same name, extension "hir") that arranges the meshes into
// a tree. Keywords are told apart by the sum of their character codes. Every line is
// read through a bounds-checked cursor; damaged input gives less geometry, never a fault.
// A stack object for one parse; main thread only.
#pragma once

#include "core/Array.h"
#include "core/TString.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/Model.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace JX {

class WavefrontParser {
public:
    // Reads a companion file (material library, hierarchy file) as text; false when it cannot.
    using TextReader = bool (*)(const char* path, TString& out);
    using Materials = Array<Material*, DeletePolicy_Release>;
    using MeshPool = Array<Mesh*, DeletePolicy_Release>;

    // Libraries that name libraries, and hierarchy files, nest at most this deep.
    static constexpr int maxNesting = 4;
    // A hierarchy file builds trees at most this deep.
    static constexpr int maxTreeDepth = 32;
    // Corners of one face beyond this many are ignored.
    static constexpr int maxCorners = 64;
    // 16-bit indices: an object's positions beyond this many, and a mesh's triangles
    // beyond this many, are left out.
    static constexpr unsigned maxObjectEntries = 65535;
    static constexpr unsigned maxMeshTriangles = 65535 / 3;

    explicit WavefrontParser(TextReader reader = readTextFile, int nesting = 0);
    ~WavefrontParser();
    WavefrontParser(const WavefrontParser&) = delete;
    WavefrontParser& operator=(const WavefrontParser&) = delete;

    // Reads the text into the model (meshes are appended to it), then the hierarchy file
    // beside path. Always true: what cannot be read is left out.
    bool parse(const char* path, const TString& text, Model& model);

    Materials& materials() { return materials_; }
    MeshPool& meshPool() { return pool_; }

    // TString::loadFile.
    static bool readTextFile(const char* path, TString& out);

private:
    struct Corner {
        uint16_t position;
        uint16_t normal;
        uint16_t texCoord;
    };
    struct ObjectCounts {
        unsigned positions = 0;
        unsigned normals = 0;
        unsigned texCoords = 0;
        unsigned triangles = 0;
    };
    class Line;

    void parseText(const char* begin, const char* end);
    void handleLine(unsigned sum, Line& line);
    void beginObject(uint32_t id, const char* from, const char* textEnd, bool always);
    void endObject();
    void openMesh(uint32_t id, bool split);
    void closeMesh(bool build);
    void buildMesh();
    void buildMerged(Mesh& mesh, unsigned corners);
    void buildPositionsOnly(Mesh& mesh, unsigned corners);
    void readFloats(Line& line, float* out, int n, unsigned& count, unsigned capacity);
    void readFace(Line& line);
    bool resolveCorner(long p, long t, long n, Corner& corner) const;
    void setMaterialLine(unsigned sum, Line& line);
    void loadLibrary(Line& line);
    void useMaterial(Line& line);
    void hierarchyCommand(unsigned sum, Line& line);
    void hierarchyPass();
    size_t findInPool(uint32_t id) const;

    TextReader reader_;
    int nesting_;
    TString path_;
    Model* root_ = nullptr;
    Model* current_ = nullptr;
    int currentDepth_ = 0;
    Mesh* open_ = nullptr;
    bool openIsSplit_ = false;
    uint32_t objectId_ = 0;
    // Index bases (1-based, file-wide) of the current object's first entries.
    unsigned positionBase_ = 1;
    unsigned normalBase_ = 1;
    unsigned texCoordBase_ = 1;
    ObjectCounts capacity_;
    ObjectCounts read_;
    std::unique_ptr<float[]> positions_;
    std::unique_ptr<float[]> normals_;
    std::unique_ptr<float[]> texCoords_;
    std::unique_ptr<Corner[]> corners_;
    // The open mesh's triangles start here in corners_.
    unsigned meshFirstTriangle_ = 0;
    Material* material_ = nullptr;
    Materials materials_;
    MeshPool pool_;
};

} // namespace JX
