// The OBJ reader: index forms, corner merging, the vertex records per object, materials and
// their libraries, the hierarchy file, scaling, and the real-world forms it accepts
// (comments, CRLF, negative indices, polygons, geometry before the first object).
#include "render/WavefrontParser.h"

#include "core/NameHash.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using JX::Mesh;
using JX::Model;
using JX::WavefrontParser;

namespace {

// The companion files a parse may read, by path.
std::map<std::string, std::string> files;

// Serves companion files from the map. A path it does not hold returns false, which the parser
// takes as no such file (see the missing-hierarchy case).
bool readFromMap(const char* path, JX::TString& out)
{
    const auto found = files.find(path);
    if (found == files.end())
        return false;
    out = found->second.c_str();
    return true;
}

// Parses text as the file "dir/model.obj" into a fresh model (one reference, released by the holder).
struct Parsed {
    // The model member is initialised before this body runs, so parse fills a live model holding
    // one reference.
    explicit Parsed(const std::string& text, const char* path = "dir/model.obj")
    {
        WavefrontParser parser(readFromMap);
        parser.parse(path, JX::TString(text.c_str()), *model);
    }
    ~Parsed() { model->release(); }
    // Copies are deleted because two holders would each release the same model.
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    const Mesh& mesh(size_t i) const { return *model->meshes[i]; }
    Model* model = new Model(0);
};

std::vector<unsigned> indices(const Mesh& mesh)
{
    return {mesh.indices.indices(), mesh.indices.indices() + mesh.indices.count()};
}

std::vector<float> position(const Mesh& mesh, unsigned i)
{
    float p[3];
    mesh.vertices->position(i, p);
    return {p[0], p[1], p[2]};
}

// Four positions reused by many cases. Because indices count across the whole file, a later
// object's square is numbered 5 to 8.
const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

class WavefrontParserTest : public testing::Test {
protected:
    // files is shared by every test, so each one starts with no companion files and cannot find an
    // earlier test's libraries.
    void SetUp() override { files.clear(); }
};

TEST_F(WavefrontParserTest, CubeOfQuadsWithNormals)
{
    std::string text = "o cube\n";
    // Bits 0, 1 and 2 of i give x, y and z, so positions 1 to 8 are the eight corners of a unit
    // cube.
    for (int i = 0; i < 8; ++i)
        text += "v " + std::to_string(i & 1) + " " + std::to_string((i >> 1) & 1) + " " + std::to_string(i >> 2) + "\n";
    text += "vn 1 0 0\nvn -1 0 0\nvn 0 1 0\nvn 0 -1 0\nvn 0 0 1\nvn 0 0 -1\n";
    text += "f 2//1 4//1 8//1 6//1\nf 1//2 5//2 7//2 3//2\nf 3//3 7//3 8//3 4//3\n"
            "f 1//4 2//4 6//4 5//4\nf 5//5 6//5 8//5 7//5\nf 1//6 3//6 4//6 2//6\n";
    const Parsed parsed(text);
    ASSERT_EQ(parsed.model->meshes.count(), 1u);
    const Mesh& mesh = parsed.mesh(0);
    EXPECT_EQ(mesh.id, JX::nameHashWord("cube"));
    EXPECT_EQ(mesh.indices.count(), 36u);
    ASSERT_TRUE(mesh.vertices);
    // Each of the 8 corners meets three faces with different normals, giving 8 × 3 = 24 distinct
    // pairs. Six quads make two triangles each, giving 36 indices.
    EXPECT_EQ(mesh.vertices->count(), 24u) << "each corner's position and normal pair once";
    float n[3];
    mesh.vertices->normal(0, n);
    EXPECT_EQ(n[0], 1.0f);
}

TEST_F(WavefrontParserTest, FaceFormsAndTriangulation)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<unsigned> indices;
        unsigned vertices;
    };
    // In the pentagon case, corners 1 2 3 5 4 map to vertices 0 1 2 4 3 and fan from vertex 0 into
    // (0,1,2), (0,2,4) and (0,4,3). The first triangle is stored starting at its second corner. In
    // the split case, position 1 paired with coordinate 2 becomes a new vertex, 3, giving 5
    // vertices.
    const Case cases[] = {
        {"a quad splits along its 1-3 diagonal", "o q\n" + square + "f 1 2 3 4\n", {1, 2, 0, 0, 2, 3}, 4},
        {"a triangle", "o t\n" + square + "f 1 2 3\n", {0, 1, 2}, 4},
        {"a pentagon fans from its first corner", "o p\n" + square + "v 0.5 2 0\nf 1 2 3 5 4\n",
            {1, 2, 0, 0, 2, 4, 0, 4, 3}, 5},
        {"negative indices count back from the last position", "o n\n" + square + "f -4 -3 -2\n", {0, 1, 2}, 4},
        {"texture coordinates merge equal corners", "o t\n" + square + "vt 0 0\nvt 1 1\nf 1/1 2/1 3/2\nf 1/1 3/2 4/2\n",
            {0, 1, 2, 0, 2, 3}, 4},
        {"different texture coordinates split a position", "o t\n" + square + "vt 0 0\nvt 1 1\nf 1/1 2/1 3/2\nf 1/2 3/2 4/2\n",
            {0, 1, 2, 3, 2, 4}, 5},
        {"all three indices", "o a\n" + square + "vt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n", {0, 1, 2}, 3},
        {"a face with an index outside the object is dropped", "o x\n" + square + "f 1 2 9\nf 1 2 3\n", {0, 1, 2}, 4},
        {"a face of two corners is dropped", "o x\n" + square + "f 1 2\nf 1 2 3\n", {0, 1, 2}, 4},
        {"CRLF line ends", "o c\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", {0, 1, 2}, 3},
        {"comments and blank lines anywhere", "# head\no c\n\n" + square + "# between\n\nf 1 2 3\n# tail", {0, 1, 2}, 4},
        {"a last face without a line feed", "o c\n" + square + "f 1 2 3", {0, 1, 2}, 4},
        {"geometry before the first object", square + "f 1 2 3\n", {0, 1, 2}, 4},
        {"tabs between numbers", "o c\nv\t0 0 0\nv 1\t0 0\nv 0 1 0\nf 1\t2 3\n", {0, 1, 2}, 3},
    };
    for (const Case& c : cases) {
        const Parsed parsed(c.text);
        ASSERT_EQ(parsed.model->meshes.count(), 1u) << c.name;
        EXPECT_EQ(indices(parsed.mesh(0)), c.indices) << c.name;
        ASSERT_TRUE(parsed.mesh(0).vertices) << c.name;
        EXPECT_EQ(parsed.mesh(0).vertices->count(), c.vertices) << c.name;
    }
}

TEST_F(WavefrontParserTest, IndicesAreFileWideAndEachObjectKeepsItsOwn)
{
    // In object b, "f 5 6 7" names b's own positions, which are numbered from 0 inside its mesh.
    // "f 1 2 3" names a's positions and is dropped, so b keeps only the first triangle.
    const Parsed parsed("o a\n" + square + "f 1 2 3\no b\nv 5 5 5\nv 6 5 5\nv 5 6 5\nf 5 6 7\nf 1 2 3\n");
    ASSERT_EQ(parsed.model->meshes.count(), 2u);
    EXPECT_EQ(indices(parsed.mesh(1)), (std::vector<unsigned> {0, 1, 2})) << "the first object's indices are not the second's";
    EXPECT_EQ(position(parsed.mesh(1), 1), (std::vector<float> {6, 5, 5}));
}

TEST_F(WavefrontParserTest, PositionsOnlyObjectsKeepEveryPosition)
{
    // Faces with positions only keep each position at its place within the object, so the unused
    // fifth position is still vertex 4.
    const Parsed parsed("o a\n" + square + "v 9 9 9\nf 1 2 3\n");
    EXPECT_EQ(parsed.mesh(0).vertices->count(), 5u) << "also the positions no face uses";
    EXPECT_EQ(position(parsed.mesh(0), 4), (std::vector<float> {9, 9, 9}));
}

TEST_F(WavefrontParserTest, ObjectsWithoutFaces)
{
    // Only the faceless object in the middle is dropped. A faceless last object still yields a
    // mesh of its 4 positions with no indices, and a file with no geometry yields no mesh.
    const Parsed middle("o empty\n" + square + "o full\n" + square + "f 5 6 7\n");
    ASSERT_EQ(middle.model->meshes.count(), 1u) << "an object without faces yields no mesh";
    EXPECT_EQ(middle.mesh(0).id, JX::nameHashWord("full"));
    const Parsed last("o points\n" + square);
    ASSERT_EQ(last.model->meshes.count(), 1u) << "except the last one, built from its positions";
    EXPECT_EQ(last.mesh(0).vertices->count(), 4u);
    EXPECT_EQ(last.mesh(0).indices.count(), 0u);
    const Parsed nothing("# only a comment\n");
    EXPECT_EQ(nothing.model->meshes.count(), 0u);
}

TEST_F(WavefrontParserTest, MaterialsFromLibraries)
{
    files["dir/a.mtl"] = "newmtl red\nKd 1 0 0\nNs 100\nnewmtl shared\nKd 0 0 1\n";
    files["dir/b.mtl"] = "newmtl shared\ndK 0 1 0\nNs 5000\nnewmtl dull\nNs -3\n";
    // The three objects refer to positions 1–3, 5–7 and 9–11 because positions are numbered across
    // the whole file.
    const Parsed parsed("mtllib a.mtl\nmtllib b.mtl\no one\nusemtl red\n" + square + "f 1 2 3\n"
        + "o two\nusemtl shared\n" + square + "f 5 6 7\n" + "o three\nusemtl none\n" + square + "f 9 10 11\n");
    ASSERT_EQ(parsed.model->meshes.count(), 3u);
    const JX::Material* red = parsed.mesh(0).material.get();
    ASSERT_TRUE(red);
    EXPECT_EQ(red->diffuse[0], 1.0f);
    EXPECT_EQ(red->diffuse[3], 1.0f) << "alpha stays";
    // Ns 100 gives a shininess of 128.
    EXPECT_EQ(red->shininess, 128.0f);
    const JX::Material* shared = parsed.mesh(1).material.get();
    ASSERT_TRUE(shared);
    // The later "shared" in b.mtl, with its green diffuse and large Ns, does not replace the one
    // read first.
    EXPECT_EQ(shared->diffuse[2], 1.0f) << "the first material of that name, from the first library";
    EXPECT_FALSE(parsed.mesh(2).material) << "an unknown material name";
}

TEST_F(WavefrontParserTest, ShininessAndSameSumKeywords)
{
    struct Case {
        const char* line;
        float shininess;
        float green;
    };
    // Ns 100 gives 128 and Ns 5000 gives 1280, so large exponents are capped, and zero or negative
    // ones give 0. Without Ns the shininess is 128. dK is read as Kd. A bare Kd leaves the diffuse
    // green at 1.
    const Case cases[] = {
        {"Ns 100", 128.0f, 1.0f}, {"Ns 0", 0.0f, 1.0f}, {"Ns -4", 0.0f, 1.0f}, {"Ns 5000", 1280.0f, 1.0f},
        {"Kd 0 0.5 0", 128.0f, 0.5f}, {"dK 0 0.25 0", 128.0f, 0.25f}, {"Kd", 128.0f, 1.0f},
    };
    for (const Case& c : cases) {
        files["dir/m.mtl"] = std::string("newmtl m\n") + c.line + "\n";
        const Parsed parsed("mtllib m.mtl\no a\nusemtl m\n" + square + "f 1 2 3\n");
        const JX::Material* m = parsed.mesh(0).material.get();
        ASSERT_TRUE(m) << c.line;
        EXPECT_EQ(m->shininess, c.shininess) << c.line;
        EXPECT_EQ(m->diffuse[1], c.green) << c.line;
    }
}

TEST_F(WavefrontParserTest, MaterialChangesBetweenFacesMakeMeshes)
{
    files["dir/m.mtl"] = "newmtl a\nnewmtl b\n";
    // Switching material between faces starts a new mesh that keeps the object's id. The usemtl
    // after the last face starts nothing, because no face follows it.
    const Parsed parsed("mtllib m.mtl\no two\n" + square + "usemtl a\nf 1 2 3\nusemtl b\nf 1 3 4\nusemtl a\n");
    ASSERT_EQ(parsed.model->meshes.count(), 2u) << "a material named after the last face changes nothing";
    EXPECT_EQ(parsed.mesh(0).material->id, JX::nameHashWord("a"));
    EXPECT_EQ(parsed.mesh(1).material->id, JX::nameHashWord("b"));
    EXPECT_EQ(parsed.mesh(1).id, JX::nameHashWord("two"));
    // The second mesh keeps object-relative position indices, so "f 1 3 4" becomes 0, 2, 3.
    EXPECT_EQ(indices(parsed.mesh(1)), (std::vector<unsigned> {0, 2, 3}));
}

TEST_F(WavefrontParserTest, LibrariesStayInTheModelsFolder)
{
    // A library path that climbs out of the model's folder or is absolute is refused, even though
    // a file exists both at that path and under dir/.
    for (const char* name : {"../secret.mtl", "/etc/secret.mtl", "sub/../../x.mtl"}) {
        files.clear();
        files[std::string("dir/") + name] = "newmtl leak\n";
        files[name] = "newmtl leak\n";
        const Parsed parsed(std::string("mtllib ") + name + "\no a\nusemtl leak\n" + square + "f 1 2 3\n");
        EXPECT_FALSE(parsed.mesh(0).material) << name;
    }
    files.clear();
    files["dir/sub/ok.mtl"] = "newmtl ok\n";
    const Parsed parsed("mtllib sub/ok.mtl\no a\nusemtl ok\n" + square + "f 1 2 3\n");
    EXPECT_TRUE(parsed.mesh(0).material) << "a library in a folder below the model's";
}

TEST_F(WavefrontParserTest, LibrariesThatNameThemselvesEnd)
{
    files["dir/loop.mtl"] = "mtllib loop.mtl\nnewmtl m\n";
    // The library naming itself does not make the parse loop or fail: material m from its first
    // reading is still found.
    const Parsed parsed("mtllib loop.mtl\no a\nusemtl m\n" + square + "f 1 2 3\n");
    EXPECT_TRUE(parsed.mesh(0).material);
}

// Three objects a, b, c, each one triangle.
std::string threeObjectsWithFaces()
{
    return "o a\n" + square + "f 1 2 3\no b\n" + square + "f 5 6 7\no c\n" + square + "f 9 10 11\n";
}

TEST_F(WavefrontParserTest, HierarchyFileBuildsTheTree)
{
    // parent a makes node a holding mesh a. "- b" adds b to it, then parent b moves b into a new
    // node under a. "- c" adds c to that node. root returns to the top, where "- c" adds c again.
    // del b removes b from the pool, so the final "- b" adds nothing.
    files["dir/model.hir"] = "parent a\n- b\nparent b\n- c\nroot\n- c\ndel b\n- b\n";
    const Parsed parsed(threeObjectsWithFaces());
    Model& root = *parsed.model;
    ASSERT_EQ(root.children.count(), 1u);
    Model* a = root.findChild(JX::nameHashWord("a"));
    ASSERT_TRUE(a);
    ASSERT_EQ(a->meshes.count(), 1u) << "b was added to a, then moved into a node of its own";
    EXPECT_EQ(a->meshes[0]->id, JX::nameHashWord("a"));
    Model* b = a->findChild(JX::nameHashWord("b"));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->meshes.count(), 2u) << "b's node holds b and c";
    ASSERT_EQ(root.meshes.count(), 1u) << "back at the root: c; b was dropped from the pool before it was added";
    EXPECT_EQ(root.meshes[0]->id, JX::nameHashWord("c"));
    EXPECT_EQ(root.meshes[0], b->meshes[1]) << "one mesh shown in two places";
    EXPECT_EQ(root.meshes[0]->refCount(), 2);
    // The count spans the tree: a, b, c in b's node and c at the root make 4.
    EXPECT_EQ(root.meshCount(), 4u);
}

TEST_F(WavefrontParserTest, HierarchyEdgeCases)
{
    struct Case {
        const char* name;
        const char* path;
        const char* hierarchyPath;
        const char* hierarchy;
        size_t rootMeshes;
        size_t children;
    };
    // The hierarchy path replaces whatever follows the model path's last dot with "hir", so
    // dir/model.obj becomes dir/model.hir. A path with no dot gets "hir" appended. Meshes that no
    // command places are dropped, as in "- a", which leaves 1 at the root.
    const Case cases[] = {
        {"no hierarchy file keeps the meshes at the root", "dir/model.obj", "dir/other.hir", "parent a\n", 3, 0},
        {"meshes no command takes are dropped", "dir/model.obj", "dir/model.hir", "- a\n", 1, 0},
        {"unknown names do nothing", "dir/model.obj", "dir/model.hir", "parent x\n- y\ndel z\n- a\n", 1, 0},
        {"entering an existing child goes back into it", "dir/model.obj", "dir/model.hir",
            "parent a\nroot\nparent a\n- b\nroot\n", 0, 1},
        {"a path without a dot gets hir appended", "dir/model", "dir/modelhir", "- b\n- c\n", 2, 0},
        {"a model file ending in hir gets no hierarchy pass", "dir/model.hir", "dir/model.hir", "- a\n", 3, 0},
    };
    for (const Case& c : cases) {
        files.clear();
        files[c.hierarchyPath] = c.hierarchy;
        const Parsed parsed(threeObjectsWithFaces(), c.path);
        EXPECT_EQ(parsed.model->meshes.count(), c.rootMeshes) << c.name;
        EXPECT_EQ(parsed.model->children.count(), c.children) << c.name;
    }
}

TEST_F(WavefrontParserTest, DeepHierarchiesStopAtTheTreeLimit)
{
    std::string objects;
    std::string hierarchy;
    for (int i = 0; i < 100; ++i) {
        // Negative indices let each object name its own three positions wherever it sits in the
        // file.
        objects += "o m" + std::to_string(i) + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n";
        hierarchy += "parent m" + std::to_string(i) + "\n";
    }
    files["dir/model.hir"] = hierarchy;
    const Parsed parsed(objects);
    int depth = 0;
    // Follows the first child downward. Each parent command nests one level deeper until the limit
    // stops the nesting.
    for (const Model* node = parsed.model; node->children.count() > 0; node = node->children[0])
        ++depth;
    EXPECT_EQ(depth, WavefrontParser::maxTreeDepth);
}

TEST_F(WavefrontParserTest, ScalingVisitsSharedMeshesEachTime)
{
    files["dir/model.hir"] = "parent a\n- b\nroot\n- b\n";
    const Parsed parsed("o a\n" + square + "f 1 2 3\no b\n" + square + "f 5 6 7\n");
    parsed.model->scaleGeometry(2, 2, 2);
    const Model* a = parsed.model->findChild(JX::nameHashWord("a"));
    ASSERT_TRUE(a);
    // b sits in node a and at the root, so scaling reaches it twice. Its x of 1 becomes 4, while
    // mesh a's becomes 2.
    EXPECT_EQ(position(*a->meshes[0], 1), (std::vector<float> {2, 0, 0}));
    EXPECT_EQ(position(*parsed.model->meshes[0], 1), (std::vector<float> {4, 0, 0})) << "b is shown twice";
    float low[3];
    float high[3];
    // The bounds take in every place a mesh is shown, so the highest x is b's 4.
    ASSERT_TRUE(parsed.model->bounds(low, high));
    EXPECT_EQ(high[0], 4.0f);
    EXPECT_EQ(low[0], 0.0f);
}

} // namespace
