/*
 * Reads Wavefront-style model text into a Model. For each object, beginObject first scans the
 * object's lines to count its positions, normals, texture coordinates and triangles, and allocates
 * arrays of those sizes; parseText then dispatches every line by the sum of its keyword's
 * characters, storing entries, resolving and fan-triangulating faces into corners, and switching
 * materials. A mesh is built from an object's corners when the object ends or a new material
 * follows faces: equal corners merge into one vertex list plus a 16-bit index list, and the mesh
 * is appended to the root model. Material libraries and the companion hierarchy file are read by
 * nested parsers through the same reader, bounded by maxNesting.
 */
#include "render/WavefrontParser.h"

#include "core/ByteCursor.h"
#include "core/NameHash.h"
#include "data/Resources.h"
#include "render/Texture2D.h"
#include "render/VertexList.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace JX {

namespace {

// Keyword sums: the sum of the keyword's character codes.
constexpr unsigned keywordSum(const char* keyword)
{
    // Example: "vn" sums to 118 + 110 = 228. Lines are matched by this sum alone, so any word with
    // the same sum is handled as that keyword, and two keywords with equal sums would give
    // duplicate case labels in handleLine, which does not compile.
    unsigned sum = 0;
    for (; *keyword; ++keyword)
        sum += static_cast<unsigned char>(*keyword);
    return sum;
}

constexpr unsigned sumAddMesh = keywordSum("-");
constexpr unsigned sumFace = keywordSum("f");
constexpr unsigned sumObject = keywordSum("o");
constexpr unsigned sumPosition = keywordSum("v");
constexpr unsigned sumDiffuse = keywordSum("Kd");
constexpr unsigned sumShininess = keywordSum("Ns");
constexpr unsigned sumNormal = keywordSum("vn");
constexpr unsigned sumTexCoord = keywordSum("vt");
constexpr unsigned sumDropMesh = keywordSum("del");
constexpr unsigned sumBumpMap = keywordSum("bump");
constexpr unsigned sumBackToRoot = keywordSum("root");
constexpr unsigned sumDiffuseMap = keywordSum("map_Kd");
constexpr unsigned sumLibrary = keywordSum("mtllib");
constexpr unsigned sumEnterChild = keywordSum("parent");
constexpr unsigned sumNewMaterial = keywordSum("newmtl");
constexpr unsigned sumUseMaterial = keywordSum("usemtl");
static_assert(sumDropMesh == 309 && sumBackToRoot == 452 && sumEnterChild == 650);

// Corner field value for a texture coordinate or normal that the face did not give.
constexpr uint16_t none = 0xFFFF;
// readIndex skips over digits once the value reaches this bound, without adding them.
constexpr long indexBound = 1000000000L;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isSpace(char c)
{
    // A carriage return separates tokens, so CRLF text leaves none at a token's end; the keyword,
    // though, ends only at a blank.
    return isBlank(c) || c == '\r';
}

} // namespace

// One line of the text without its line feed, read within its bounds.
class WavefrontParser::Line {
public:
    Line(const char* begin, const char* end)
        : begin_(begin)
        , end_(end)
    {
        // Example: "vt 0.5 1" sums 118 + 116 = 234 and leaves at_ on "0.5"; a line with no blank
        // ends its keyword at the line's end.
        const char* at = begin_;
        while (at < end_ && !isBlank(*at))
            sum_ += static_cast<unsigned char>(*at++);
        // The arguments start after the keyword's blank.
        at_ = at < end_ ? at + 1 : at;
        rest_ = at_;
    }

    unsigned sum() const { return sum_; }

    // The rest of the line after the keyword's blank, up to a carriage return.
    TString rest() const
    {
        // Inner blanks and any further leading blanks are kept; only a carriage return ends the
        // text early.
        const char* stop = rest_;
        while (stop < end_ && *stop != '\r')
            ++stop;
        TString text;
        text.assign(rest_, static_cast<size_t>(stop - rest_));
        return text;
    }

    // The next blank-separated token; false at the end of the line.
    bool token(const char*& from, const char*& to)
    {
        while (at_ < end_ && isSpace(*at_))
            ++at_;
        if (at_ >= end_)
            return false;
        from = at_;
        while (at_ < end_ && !isSpace(*at_))
            ++at_;
        to = at_;
        return true;
    }

    // The next token as a decimal number; false when there is none or it is not a number.
    bool number(float& out)
    {
        const char* from;
        const char* to;
        if (!token(from, to))
            return false;
        // strtof needs a terminated string and the token is not one, so it is copied; tokens of 64
        // bytes or more are cut to 63. A token such as "1.5x" still reads as 1.5, and on failure
        // out keeps its value.
        char buffer[64];
        const size_t n = static_cast<size_t>(to - from) < sizeof buffer - 1 ? static_cast<size_t>(to - from)
                                                                          : sizeof buffer - 1;
        std::memcpy(buffer, from, n);
        buffer[n] = '\0';
        char* stop = nullptr;
        const float value = std::strtof(buffer, &stop);
        if (stop == buffer)
            return false;
        out = value;
        return true;
    }

private:
    const char* begin_;
    const char* end_;
    const char* at_;
    const char* rest_;
    unsigned sum_ = 0;
};

namespace {

// An index of a face corner: optional minus, digits. 0 when there are no digits.
long readIndex(const char*& at, const char* end)
{
    // Example: "-3/" gives -3 and leaves at on the slash; an empty field gives 0, which
    // resolveCorner takes as absent.
    bool negative = false;
    if (at < end && *at == '-') {
        negative = true;
        ++at;
    }
    long value = 0;
    while (at < end && *at >= '0' && *at <= '9') {
        if (value < indexBound)
            value = value * 10 + (*at - '0');
        ++at;
    }
    return negative ? -value : value;
}

// Splits "p", "p/t", "p//n" or "p/t/n"; absent parts are 0.
void readCorner(const char* at, const char* end, long& p, long& t, long& n)
{
    // Examples: "7/3" gives 7, 3, 0; "7//2" gives 7, 0, 2; "7" gives 7, 0, 0.
    p = readIndex(at, end);
    t = n = 0;
    if (at < end && *at == '/') {
        ++at;
        t = readIndex(at, end);
        if (at < end && *at == '/') {
            ++at;
            n = readIndex(at, end);
        }
    }
}

// Counts the corners of a face line (tokens), at most the parser's limit.
int countCorners(const char* at, const char* end)
{
    int corners = 0;
    // Capped like readFace's loop, so the prescanned triangle count matches what faces can store.
    while (at < end && corners < WavefrontParser::maxCorners) {
        while (at < end && isSpace(*at))
            ++at;
        if (at >= end)
            break;
        ++corners;
        while (at < end && !isSpace(*at))
            ++at;
    }
    return corners;
}

// The line starting at `at` ends before its line feed (or at end); next is after it.
const char* lineEnd(const char* at, const char* end, const char*& next)
{
    // Without a line feed the last line runs to end.
    const void* lf = std::memchr(at, '\n', static_cast<size_t>(end - at));
    const char* stop = lf ? static_cast<const char*>(lf) : end;
    next = lf ? stop + 1 : end;
    return stop;
}

template <typename T> std::unique_ptr<T[]> allocateZeroed(size_t n)
{
    // Elements are zeroed; the result is null both for n = 0 and for a failed allocation, and
    // callers test it as missing data.
    return std::unique_ptr<T[]>(n > 0 ? new (std::nothrow) T[n]() : nullptr);
}

// Open addressing over the three values of a corner, for merging equal corners.
class CornerTable {
public:
    explicit CornerTable(unsigned corners)
    {
        // The size is a power of two at least twice the corner count, so the table is at most half
        // full and probing always reaches a free slot; 100 corners give 256 slots.
        size_ = 16;
        while (size_ < corners * 2)
            size_ *= 2;
        slots_ = allocateZeroed<uint32_t>(size_);
    }
    bool valid() const { return slots_ != nullptr; }

    // The slot for a key: 0 when empty, else 1 + the unique index stored there.
    uint32_t& find(uint64_t key, const uint64_t* keys)
    {
        // The key is multiplied and the bits from 40 up pick the start slot; probing then steps by
        // one and wraps. The keys live in the caller's array, indexed by slot minus 1.
        uint64_t h = key * 0x9E3779B97F4A7C15ull;
        for (unsigned i = static_cast<unsigned>(h >> 40) & (size_ - 1);; i = (i + 1) & (size_ - 1)) {
            uint32_t& slot = slots_[i];
            if (slot == 0 || keys[slot - 1] == key)
                return slot;
        }
    }

private:
    unsigned size_;
    std::unique_ptr<uint32_t[]> slots_;
};

} // namespace

WavefrontParser::WavefrontParser(TextReader reader, int nesting)
    : reader_(reader)
    , nesting_(nesting)
{
}

WavefrontParser::~WavefrontParser()
{
    // A mesh still open here was never handed to a model.
    if (open_)
        open_->release();
}

bool WavefrontParser::readTextFile(const char* path, TString& out)
{
    return out.loadFile(path);
}

bool WavefrontParser::parse(const char* path, const TString& text, Model& model)
{
    // Every per-parse field is reset; the text ends at its first NUL byte when it has one.
    materials_.clear();
    material_ = nullptr;
    root_ = current_ = &model;
    currentDepth_ = 0;
    path_ = path ? path : "";
    positionBase_ = normalBase_ = texCoordBase_ = 1;
    capacity_ = read_ = {};
    const char* begin = text.c_str();
    const void* nul = std::memchr(begin, '\0', text.length());
    const char* end = nul ? static_cast<const char*>(nul) : begin + text.length();
    parseText(begin, end);
    // The per-object arrays are needed only while parsing and are freed here.
    positions_.reset();
    normals_.reset();
    texCoords_.reset();
    corners_.reset();
    // Runs after every mesh has reached the root, since it redistributes them; the result is true
    // whatever the text held.
    hierarchyPass();
    return true;
}

void WavefrontParser::parseText(const char* begin, const char* end)
{
    // Geometry before the first object line belongs to an object without a name.
    beginObject(nameHashWord(""), begin, end, false);
    // The unnamed object opened above gets a mesh only when it has faces or positions. The cursor
    // moves by each line's length including its line feed, and a failed view stops the loop.
    ByteCursor cursor(begin, static_cast<size_t>(end - begin));
    while (!cursor.atEnd()) {
        const char* at = reinterpret_cast<const char*>(cursor.current());
        const char* next;
        const char* stop = lineEnd(at, end, next);
        const uint8_t* bytes;
        if (!cursor.view(bytes, static_cast<size_t>(next - at)))
            break;
        Line line(at, stop);
        handleLine(line.sum(), line);
        // An "o" line closes the current object and prescans from the next line up to the
        // following "o".
        if (line.sum() == sumObject)
            beginObject(nameHashWord(line.rest().c_str()), next, end, true);
    }
    // At the end a split mesh is built only when it holds faces; an object's first mesh is built
    // even without faces, since it may still carry positions.
    if (open_)
        closeMesh(!openIsSplit_ || read_.triangles > meshFirstTriangle_);
}

void WavefrontParser::handleLine(unsigned sum, Line& line)
{
    switch (sum) {
    case sumPosition:
        readFloats(line, positions_.get(), 3, read_.positions, capacity_.positions);
        break;
    case sumNormal:
        readFloats(line, normals_.get(), 3, read_.normals, capacity_.normals);
        break;
    case sumTexCoord:
        readFloats(line, texCoords_.get(), 2, read_.texCoords, capacity_.texCoords);
        break;
    case sumFace:
        readFace(line);
        break;
    case sumDiffuse:
    case sumShininess:
    case sumDiffuseMap:
    case sumBumpMap:
    case sumNewMaterial:
        setMaterialLine(sum, line);
        break;
    case sumLibrary:
        loadLibrary(line);
        break;
    case sumUseMaterial:
        useMaterial(line);
        break;
    case sumAddMesh:
    case sumDropMesh:
    case sumEnterChild:
    case sumBackToRoot:
        hierarchyCommand(sum, line);
        break;
    default:
        // Comments, empty lines, "o" (handled by the caller) and everything unknown.
        break;
    }
}

void WavefrontParser::beginObject(uint32_t id, const char* from, const char* textEnd, bool always)
{
    // A mesh left open by the previous object is built only when it holds faces.
    if (open_)
        closeMesh(read_.triangles > meshFirstTriangle_);
    // File indices of the next object start after every entry of this one, read or not.
    positionBase_ += capacity_.positions;
    // Example: 8 "v" lines in one object move positionBase_ from 1 to 9, so "f 9 10 11" in the
    // next object means its first three positions.
    normalBase_ += capacity_.normals;
    texCoordBase_ += capacity_.texCoords;
    ObjectCounts counts;
    unsigned faceLines = 0;
    for (const char* at = from; at < textEnd;) {
        const char* next;
        const char* stop = lineEnd(at, textEnd, next);
        const Line line(at, stop);
        if (line.sum() == sumObject)
            break;
        if (line.sum() == sumPosition)
            ++counts.positions;
        else if (line.sum() == sumNormal)
            ++counts.normals;
        else if (line.sum() == sumTexCoord)
            ++counts.texCoords;
        else if (line.sum() == sumFace) {
            // at + 2 skips "f" and its blank; each face adds its corners minus 2 triangles, so a
            // quad adds 2.
            const int corners = countCorners(at + 2 <= stop ? at + 2 : stop, stop);
            counts.triangles += corners > 2 ? static_cast<unsigned>(corners - 2) : 0;
            ++faceLines;
        }
        at = next;
    }
    // Base advances count every entry; storage keeps what 16-bit indices can reach.
    capacity_ = counts;
    read_ = {};
    meshFirstTriangle_ = 0;
    // Entries past maxObjectEntries are counted but not stored; corners are not limited here.
    auto limited = [](unsigned n) { return n < maxObjectEntries ? n : maxObjectEntries; };
    positions_ = allocateZeroed<float>(size_t(limited(counts.positions)) * 3);
    normals_ = allocateZeroed<float>(size_t(limited(counts.normals)) * 3);
    texCoords_ = allocateZeroed<float>(size_t(limited(counts.texCoords)) * 2);
    corners_ = allocateZeroed<Corner>(size_t(counts.triangles) * 3);
    objectId_ = id;
    // Named objects always get a mesh; the unnamed leading one gets a mesh only with faces or
    // positions.
    if (always || faceLines > 0 || counts.positions > 0)
        openMesh(id, false);
}

void WavefrontParser::openMesh(uint32_t id, bool split)
{
    // An earlier mesh is closed without being built.
    if (open_)
        closeMesh(false);
    // The allocation may fail; with no open mesh, readFace then ignores faces.
    open_ = new (std::nothrow) Mesh(id);
    openIsSplit_ = split;
    // The new mesh covers only the triangles read from now on.
    meshFirstTriangle_ = read_.triangles;
}

void WavefrontParser::closeMesh(bool build)
{
    // buildMesh nulls open_ when the root took the mesh, so only a mesh nobody took is released
    // here.
    if (build)
        buildMesh();
    if (open_)
        open_->release();
    open_ = nullptr;
    meshFirstTriangle_ = read_.triangles;
}

void WavefrontParser::readFloats(Line& line, float* out, int n, unsigned& count, unsigned capacity)
{
    const unsigned stored = capacity < maxObjectEntries ? capacity : maxObjectEntries;
    // Missing numbers leave the zeros from allocateZeroed, so "v 1 2" stores z as 0.
    if (count < stored && out) {
        float* entry = out + size_t(count) * n;
        for (int i = 0; i < n && line.number(entry[i]); ++i) {
        }
    }
    // Counted also when not stored, so that relative indices stay right.
    ++count;
}

bool WavefrontParser::resolveCorner(long p, long t, long n, Corner& corner) const
{
    // Positive indices are file-wide and 1-based; negative ones count back from the last entry read.
    auto resolve = [](long index, unsigned base, unsigned readSoFar, unsigned stored, uint16_t& out) {
        // Example: positionBase_ 9 and index 11 give 2; index -1 after 5 positions were read gives
        // 4. The result must fall among the stored entries.
        long relative = index > 0 ? index - static_cast<long>(base) : static_cast<long>(readSoFar) + index;
        if (relative < 0 || relative >= static_cast<long>(stored))
            return false;
        out = static_cast<uint16_t>(relative);
        return true;
    };
    auto stored = [](unsigned n) { return n < maxObjectEntries ? n : maxObjectEntries; };
    // A missing or unresolved position rejects the corner, and with it the whole face.
    if (p == 0 || !resolve(p, positionBase_, read_.positions, stored(capacity_.positions), corner.position))
        return false;
    // Absent texture coordinates and normals are marked none.
    corner.texCoord = none;
    corner.normal = none;
    if (t != 0 && !resolve(t, texCoordBase_, read_.texCoords, stored(capacity_.texCoords), corner.texCoord))
        return false;
    if (n != 0 && !resolve(n, normalBase_, read_.normals, stored(capacity_.normals), corner.normal))
        return false;
    return true;
}

void WavefrontParser::readFace(Line& line)
{
    // With no open mesh or no corner storage the face is dropped.
    if (!open_ || !corners_)
        return;
    Corner face[maxCorners];
    int count = 0;
    const char* from;
    const char* to;
    // Corners past maxCorners are ignored, matching the prescan.
    while (count < maxCorners && line.token(from, to)) {
        long p;
        long t;
        long n;
        readCorner(from, to, p, t, n);
        if (!resolveCorner(p, t, n, face[count]))
            return;
        ++count;
    }
    if (count < 3)
        return;
    const unsigned triangles = static_cast<unsigned>(count - 2);
    // The whole face is dropped when it would exceed the prescanned triangle count or the per-mesh
    // limit.
    if (read_.triangles + triangles > capacity_.triangles
        || read_.triangles + triangles - meshFirstTriangle_ > maxMeshTriangles)
        return;
    Corner* out = corners_.get() + size_t(read_.triangles) * 3;
    // A quad is split along its 1-3 diagonal as (1, 2, 0) and (0, 2, 3); larger polygons fan on from corner 0.
    if (count == 3) {
        out[0] = face[0];
        out[1] = face[1];
        out[2] = face[2];
    } else {
        out[0] = face[1];
        out[1] = face[2];
        out[2] = face[0];
        // Example: a pentagon 0..4 gives (1, 2, 0), (0, 2, 3), (0, 3, 4); the first triangle is
        // (0, 1, 2) rotated, so its winding is kept.
        for (int k = 2; k + 1 < count; ++k) {
            Corner* triangle = out + 3 * (k - 1);
            triangle[0] = face[0];
            triangle[1] = face[k];
            triangle[2] = face[k + 1];
        }
    }
    read_.triangles += triangles;
}

void WavefrontParser::buildMesh()
{
    // Without the object's positions (memory ran out) there is nothing to build from.
    if (!open_ || !positions_)
        return;
    Mesh& mesh = *open_;
    // Only the triangles since meshFirstTriangle_ belong to this mesh.
    const unsigned corners = 3 * (read_.triangles - meshFirstTriangle_);
    // The choice uses the object's counts, so all meshes of one object share one vertex layout.
    if (capacity_.texCoords > 0 || capacity_.normals > 0)
        buildMerged(mesh, corners);
    else
        buildPositionsOnly(mesh, corners);
    // The mesh goes to the root model whatever current_ is; when the append fails it stays open
    // and closeMesh releases it.
    if (root_->meshes.append(open_) != 0)
        open_ = nullptr;
}

void WavefrontParser::buildMerged(Mesh& mesh, unsigned corners)
{
    // With no faces, or no room for indices, the mesh keeps no vertices.
    if (corners == 0 || !mesh.indices.allocate(corners))
        return;
    const Corner* first = corners_.get() + size_t(meshFirstTriangle_) * 3;
    CornerTable table(corners);
    auto keys = allocateZeroed<uint64_t>(corners);
    auto unique = allocateZeroed<uint32_t>(corners);
    if (!table.valid() || !keys || !unique)
        return;
    unsigned next = 0;
    unsigned short* indices = mesh.indices.indices();
    for (unsigned a = 0; a < corners; ++a) {
        const Corner& c = first[a];
        // Example: position 5, no normal and texture coordinate 2 give key 0x5FFFF0002; corners
        // with equal keys share one vertex.
        const uint64_t key = (uint64_t(c.position) << 32) | (uint64_t(c.normal) << 16) | c.texCoord;
        uint32_t& slot = table.find(key, keys.get());
        if (slot == 0) {
            keys[next] = key;
            // unique[k] is the first corner that made vertex k; its data is read below.
            unique[next] = a;
            slot = ++next;
        }
        // Vertex indices are 16 bits wide.
        indices[a] = static_cast<unsigned short>(slot - 1);
    }
    mesh.indices.setCount(corners);

    const bool hasTexCoords = capacity_.texCoords > 0;
    const bool hasNormals = capacity_.normals > 0;
    // An object with normals only gets P3N3.
    if (hasTexCoords && hasNormals)
        mesh.vertices.reset(new (std::nothrow) VertexList_P3T2N3);
    else if (hasTexCoords)
        mesh.vertices.reset(new (std::nothrow) VertexList_P3T2);
    else
        mesh.vertices.reset(new (std::nothrow) VertexList_P3N3);
    if (!mesh.vertices || !mesh.vertices->reserve(next)) {
        mesh.vertices.reset();
        // Without vertices the indices are dropped too, leaving an empty mesh.
        mesh.indices.allocate(0);
        return;
    }
    for (unsigned k = 0; k < next; ++k) {
        const Corner& c = first[unique[k]];
        const float* p = positions_.get() + size_t(c.position) * 3;
        float uv[2] = {0.0f, 0.0f};
        float normal[3] = {0.0f, 0.0f, 0.0f};
        if (c.texCoord != none && texCoords_)
            std::memcpy(uv, texCoords_.get() + size_t(c.texCoord) * 2, sizeof uv);
        if (c.normal != none && normals_)
            std::memcpy(normal, normals_.get() + size_t(c.normal) * 3, sizeof normal);
        mesh.vertices->addVertex(p[0], p[1], p[2], uv[0], uv[1], normal[0], normal[1], normal[2]);
    }
}

void WavefrontParser::buildPositionsOnly(Mesh& mesh, unsigned corners)
{
    // Every stored position becomes a vertex in file order, so a corner's position index is its
    // vertex index; an object without faces still gets its vertices.
    const unsigned positions = capacity_.positions < maxObjectEntries ? capacity_.positions : maxObjectEntries;
    if (positions == 0)
        return;
    mesh.vertices.reset(new (std::nothrow) VertexList_P3);
    if (!mesh.vertices || !mesh.vertices->reserve(positions)) {
        mesh.vertices.reset();
        return;
    }
    for (unsigned k = 0; k < positions; ++k) {
        const float* p = positions_.get() + size_t(k) * 3;
        mesh.vertices->addVertex(p[0], p[1], p[2]);
    }
    if (corners == 0 || !mesh.indices.allocate(corners))
        return;
    const Corner* first = corners_.get() + size_t(meshFirstTriangle_) * 3;
    for (unsigned a = 0; a < corners; ++a)
        mesh.indices.indices()[a] = first[a].position;
    mesh.indices.setCount(corners);
}

void WavefrontParser::setMaterialLine(unsigned sum, Line& line)
{
    if (sum == sumNewMaterial) {
        // The lines after this one apply to this material until the next newmtl; material lines
        // before any newmtl are ignored.
        auto* created = new (std::nothrow) Material(nameHashWord(line.rest().c_str()));
        if (!created)
            return;
        if (materials_.append(created) == 0) {
            created->release();
            return;
        }
        material_ = created;
        return;
    }
    if (!material_)
        return;
    switch (sum) {
    case sumDiffuse:
        // Up to three numbers; missing ones keep the material's earlier values.
        for (int i = 0; i < 3 && line.number(material_->diffuse[i]); ++i) {
        }
        break;
    case sumShininess: {
        float n = 0.0f;
        line.number(n);
        // Clamped to 0..1000, then multiplied by 1.28: Ns 50 gives 64, and Ns 1000 gives 1280.
        n = n > 0.0f ? (n < 1000.0f ? n : 1000.0f) : 0.0f;
        material_->shininess = n * 0.01f * 128.0f;
        break;
    }
    case sumDiffuseMap:
    case sumBumpMap: {
        // The texture is acquired from the resource registry by name hash; any texture pointer the
        // material held before is overwritten.
        Texture* texture
            = Resources::instance().acquire<Texture2D>(nameHashUntil(line.rest().c_str(), 0, '.'));
        (sum == sumDiffuseMap ? material_->diffuseTexture : material_->bumpTexture) = texture;
        break;
    }
    default:
        break;
    }
}

void WavefrontParser::loadLibrary(Line& line)
{
    const TString name = line.rest();
    // A library is named relative to the model's folder and may not leave it.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || std::strstr(name.c_str(), "..")
        || nesting_ >= maxNesting)
        return;
    // Example: "models/ship.obj" and "ship.mtl" give "models/ship.mtl"; a path without separators
    // gives just the name.
    TString path = path_;
    const char* slash = std::strrchr(path.c_str(), '/');
    const char* backslash = std::strrchr(path.c_str(), '\\');
    const char* cut = slash > backslash ? slash : backslash;
    path.truncateAt(cut ? static_cast<size_t>(cut - path.c_str()) + 1 : 0);
    path.append(name);
    TString text;
    if (!reader_(path.c_str(), text))
        return;
    // The library parses into the same root model, one nesting level deeper.
    WavefrontParser library(reader_, nesting_ + 1);
    library.parse(path.c_str(), text, *root_);
    for (Material* m : library.materials_) {
        // Each adopted material gets its own reference, which is dropped again when it cannot be
        // added.
        m->addRef();
        if (materials_.append(m) == 0)
            m->release();
    }
}

void WavefrontParser::useMaterial(Line& line)
{
    if (!open_)
        return;
    // Before any face, the material simply applies to the open mesh; after faces, those faces are
    // built as one mesh and a split mesh with the same object id takes the rest.
    if (read_.triangles > meshFirstTriangle_) {
        // Faces after a new material make a mesh of their own.
        closeMesh(true);
        openMesh(objectId_, true);
        if (!open_)
            return;
    }
    const uint32_t id = nameHashWord(line.rest().c_str());
    Material* found = nullptr;
    for (Material* m : materials_)
        if (m->id == id) {
            found = m;
            break;
        }
    // An unknown name leaves the mesh without a material.
    open_->material = found;
}

size_t WavefrontParser::findInPool(uint32_t id) const
{
    for (size_t i = 0; i < pool_.count(); ++i)
        if (pool_[i]->id == id)
            return i;
    // count() means not found.
    return pool_.count();
}

void WavefrontParser::hierarchyCommand(unsigned sum, Line& line)
{
    // root only moves back up and needs no mesh name.
    if (sum == sumBackToRoot) {
        current_ = root_;
        currentDepth_ = 0;
        return;
    }
    // Every other command closes an open mesh without building it.
    if (open_)
        closeMesh(false);
    const size_t index = findInPool(nameHashWord(line.rest().c_str()));
    if (index == pool_.count())
        return;
    Mesh* mesh = pool_[index];
    switch (sum) {
    case sumAddMesh:
        // Adds the mesh to the current model; it keeps its pool entry, so it can be added again
        // elsewhere.
        mesh->addRef();
        if (current_->meshes.append(mesh) == 0)
            mesh->release();
        break;
    case sumDropMesh:
        // Removing the mesh from the pool also drops the pool's reference.
        pool_.removeAt(index);
        mesh->release();
        break;
    case sumEnterChild: {
        // An existing child named by the mesh is entered without changes.
        if (Model* child = current_->findChild(mesh->id)) {
            current_ = child;
            ++currentDepth_;
            break;
        }
        // maxTreeDepth limits only the creation of new children.
        if (currentDepth_ >= maxTreeDepth)
            break;
        auto* child = new (std::nothrow) Model(mesh->id);
        if (!child)
            break;
        mesh->addRef();
        if (child->meshes.append(mesh) == 0)
            mesh->release();
        if (current_->children.append(child) == 0) {
            child->release();
            break;
        }
        // The mesh moves: once the child holds it, its entry in the current model, if any, is
        // removed.
        for (size_t i = 0; i < current_->meshes.count(); ++i)
            if (current_->meshes[i] == mesh) {
                current_->meshes.removeAt(i);
                mesh->release();
                break;
            }
        current_ = child;
        ++currentDepth_;
        break;
    }
    default:
        break;
    }
}

void WavefrontParser::hierarchyPass()
{
    if (nesting_ >= maxNesting)
        return;
    TString companion = path_;
    const char* dot = std::strrchr(companion.c_str(), '.');
    // Example: "models/ship.obj" gives "models/ship.hir"; a path without a dot gets "hir"
    // appended.
    if (dot)
        companion.truncateAt(static_cast<size_t>(dot - companion.c_str()) + 1);
    companion.append("hir");
    // A parse of the .hir file itself stops here, which ends the recursion.
    if (companion.equalsNoCase(path_))
        return;
    TString text;
    if (!reader_(companion.c_str(), text))
        return;
    WavefrontParser hierarchy(reader_, nesting_ + 1);
    // The hierarchy parser's pool takes a reference to each root mesh, and the root is then
    // emptied, so a mesh reappears in the model only where a command places it.
    for (Mesh* mesh : root_->meshes) {
        mesh->addRef();
        if (hierarchy.pool_.append(mesh) == 0)
            mesh->release();
    }
    root_->meshes.clear();
    hierarchy.parse(companion.c_str(), text, *root_);
}

} // namespace JX
