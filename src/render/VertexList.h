// VertexList: a vertex list whose record is fixed by its template arguments: position, then
// texture coordinate, colour and normal, each present when its count is not 0, packed
// without padding. Owned by its creator; main thread only.
#pragma once

#include "render/VertexListBase.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace JX {

template <typename PositionType, int PositionCount, typename TexCoordType, int TexCoordCount,
    typename ColourType, int ColourCount, typename NormalType, int NormalCount>
class VertexList : public VertexListBase {
    // Only these layouts compile: float positions of 2 or 3, float texture coordinates of 2, float
    // or byte colours of 4, and float normals of 3.
    static_assert(std::is_same_v<PositionType, float> && (PositionCount == 2 || PositionCount == 3));
    static_assert(std::is_same_v<TexCoordType, float> && (TexCoordCount == 0 || TexCoordCount == 2));
    static_assert((std::is_same_v<ColourType, float> || std::is_same_v<ColourType, unsigned char>)&&(
        ColourCount == 0 || ColourCount == 4));
    static_assert(std::is_same_v<NormalType, float> && (NormalCount == 0 || NormalCount == 3));

public:
    static constexpr bool hasTexCoord = TexCoordCount > 0;
    static constexpr bool hasColour = ColourCount > 0;
    static constexpr bool hasNormal = NormalCount > 0;
    // Byte offsets within one record, and its size.
    static constexpr size_t texCoordOffset = PositionCount * sizeof(PositionType);
    // Example: for P3T2N3 the texture coordinates sit at 12, colour and normal both at 20 (there
    // is no colour), stride 32; for P2T2C4b they are 8, 16, 20 and stride 20.
    static constexpr size_t colourOffset = texCoordOffset + TexCoordCount * sizeof(TexCoordType);
    static constexpr size_t normalOffset = colourOffset + ColourCount * sizeof(ColourType);
    static constexpr size_t stride = normalOffset + NormalCount * sizeof(NormalType);

    VertexList() = default;
    VertexList(void* storage, unsigned capacity)
        : VertexListBase(storage, capacity)
    {
    }

    // Sizes the storage by this record's stride; see VertexListBase::allocate for what happens to
    // the count and to lent storage.
    bool reserve(unsigned n) override { return allocate(n, stride); }

    // Absent components get their arrays disabled, so an array left enabled by a list bound
    // earlier is not read alongside this list. The position array is only pointed here, never
    // enabled or disabled.
    void bind() const override
    {
        const unsigned char* base = data();
        RAL::setVertexPointer(PositionCount, RAL::DataType::Float, stride, base);
        if constexpr (hasTexCoord) {
            RAL::setTexCoordPointer(TexCoordCount, RAL::DataType::Float, stride, base + texCoordOffset);
            RAL::enableClientArray(RAL::ClientArray::TexCoord);
        } else {
            RAL::disableClientArray(RAL::ClientArray::TexCoord);
        }
        if constexpr (hasColour) {
            constexpr RAL::DataType type
                = std::is_same_v<ColourType, float> ? RAL::DataType::Float : RAL::DataType::UnsignedByte;
            RAL::setColorPointer(ColourCount, type, stride, base + colourOffset);
            RAL::enableClientArray(RAL::ClientArray::Color);
        } else {
            RAL::disableClientArray(RAL::ClientArray::Color);
        }
        if constexpr (hasNormal) {
            RAL::setNormalPointer(RAL::DataType::Float, stride, base + normalOffset);
            RAL::enableClientArray(RAL::ClientArray::Normal);
        } else {
            RAL::disableClientArray(RAL::ClientArray::Normal);
        }
    }

    // Writes the position alone; z is dropped for two-component positions, and the record's other
    // bytes keep whatever the storage held.
    void addVertex(float x, float y, float z) override
    {
        if (unsigned char* vertex = nextVertex(stride))
            writeFloats(vertex, x, y, z, PositionCount);
    }

    void addVertex(float x, float y, float z, float u, float v, float nx, float ny, float nz) override
    {
        unsigned char* vertex = nextVertex(stride);
        if (vertex == nullptr)
            return;
        writeFloats(vertex, x, y, z, PositionCount);
        if constexpr (hasTexCoord)
            writeFloats(vertex + texCoordOffset, u, v, 0.0f, TexCoordCount);
        if constexpr (hasNormal)
            writeFloats(vertex + normalOffset, nx, ny, nz, NormalCount);
    }

    // Multiplies each stored position by x, y, z component by component; with two-component
    // positions z is unused.
    void scalePositions(float x, float y, float z) override { scaleAll(0, PositionCount, x, y, z); }

    void scaleNormals(float x, float y, float z) override
    {
        if constexpr (hasNormal)
            scaleAll(normalOffset, NormalCount, x, y, z);
    }

    // Scales by -1; a list without normals is left as it is.
    void negateNormals() override { scaleNormals(-1.0f, -1.0f, -1.0f); }

    void drawNormals(float length) override
    {
        if constexpr (hasNormal) {
            const unsigned n = count();
            float* lines = new (std::nothrow) float[static_cast<size_t>(n) * 6];
            // Nothing is drawn when the temporary array cannot be allocated.
            if (lines == nullptr)
                return;
            // Each vertex gives two points: its position and the position plus the normal times
            // length. Example: position (1, 0, 0), normal (0, 1, 0) and length 0.5 give a line to
            // (1, 0.5, 0).
            for (unsigned i = 0; i < n; ++i) {
                float* line = lines + static_cast<size_t>(i) * 6;
                position(i, line);
                normal(i, line + 3);
                for (int k = 0; k < 3; ++k)
                    line[3 + k] = line[k] + line[3 + k] * length;
            }
            // This replaces the bound vertex pointer and disables the other arrays, so the list
            // must be bound again before it is drawn; stride 0 means tightly packed points.
            RAL::setVertexPointer(3, RAL::DataType::Float, 0, lines);
            RAL::disableClientArray(RAL::ClientArray::TexCoord);
            RAL::disableClientArray(RAL::ClientArray::Color);
            RAL::disableClientArray(RAL::ClientArray::Normal);
            RAL::setColor(0, 255, 0, 255);
            RAL::drawArrays(RAL::Primitive::Lines, 0, static_cast<int>(n * 2));
            delete[] lines;
        } else {
            (void)length;
        }
    }

    void position(unsigned index, float out[3]) const override
    {
        // Two-component positions read back with z as 0.
        readFloats(index, 0, PositionCount, out, 3);
    }

    void texCoord(unsigned index, float out[2]) const override
    {
        readFloats(index, texCoordOffset, TexCoordCount, out, 2);
    }

    void normal(unsigned index, float out[3]) const override
    {
        readFloats(index, normalOffset, NormalCount, out, 3);
    }

private:
    // n is at most 3; only the first n values are copied.
    static void writeFloats(unsigned char* at, float a, float b, float c, int n)
    {
        const float values[3] = {a, b, c};
        std::memcpy(at, values, sizeof(float) * n);
    }

    void readFloats(unsigned index, size_t offset, int present, float* out, int wanted) const
    {
        // Zero-fills every wanted value, then copies at most the smaller of present and wanted, so
        // a missing component (present 0) or an index outside the capacity reads as zeros. The
        // bound checked is the capacity, not the count.
        std::memset(out, 0, sizeof(float) * wanted);
        const unsigned char* vertex = vertexAt(index, stride);
        if (vertex != nullptr)
            std::memcpy(out, vertex + offset, sizeof(float) * (present < wanted ? present : wanted));
    }

    // Goes through a float buffer with memcpy, so the packed byte records are never read as floats
    // in place; covers the first count() records.
    void scaleAll(size_t offset, int n, float x, float y, float z)
    {
        const float factors[3] = {x, y, z};
        for (unsigned i = 0; i < count(); ++i) {
            unsigned char* at = vertexAt(i, stride) + offset;
            float values[3];
            std::memcpy(values, at, sizeof(float) * n);
            for (int k = 0; k < n; ++k)
                values[k] *= factors[k];
            std::memcpy(at, values, sizeof(float) * n);
        }
    }
};

// The seven records the engine draws with, named by their components: text, cards, layout
// items, then the mesh records.
using VertexList_P2T2 = VertexList<float, 2, float, 2, unsigned char, 0, float, 0>;
using VertexList_P2T2C4b = VertexList<float, 2, float, 2, unsigned char, 4, float, 0>;
using VertexList_P2T2C4f = VertexList<float, 2, float, 2, float, 4, float, 0>;
using VertexList_P3 = VertexList<float, 3, float, 0, unsigned char, 0, float, 0>;
using VertexList_P3N3 = VertexList<float, 3, float, 0, unsigned char, 0, float, 3>;
using VertexList_P3T2 = VertexList<float, 3, float, 2, unsigned char, 0, float, 0>;
using VertexList_P3T2N3 = VertexList<float, 3, float, 2, unsigned char, 0, float, 3>;

// Declares the instantiations made in VertexList.cpp, so files that include this header do not
// instantiate these members themselves.
extern template class VertexList<float, 2, float, 2, unsigned char, 0, float, 0>;
extern template class VertexList<float, 2, float, 2, unsigned char, 4, float, 0>;
extern template class VertexList<float, 2, float, 2, float, 4, float, 0>;
extern template class VertexList<float, 3, float, 0, unsigned char, 0, float, 0>;
extern template class VertexList<float, 3, float, 0, unsigned char, 0, float, 3>;
extern template class VertexList<float, 3, float, 2, unsigned char, 0, float, 0>;
extern template class VertexList<float, 3, float, 2, unsigned char, 0, float, 3>;

} // namespace JX
