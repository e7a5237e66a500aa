// Vertex and index lists: record layout, what bind hands to the render layer, storage
// ownership, and a frame loop that allocates nothing.
#include "render/VertexList.h"
#include "AllocationCounter.h"
#include "RecordingTest.h"
#include "render/IndexList.h"

#include <cstring>
#include <functional>
#include <memory>

namespace RAL = JX::RAL;
using JX::VertexListBase;

namespace {

class VertexListTest : public RecordingTest {
protected:
    // A new context, so each bind starts from the default state.
    static void freshContext()
    {
        // Recreating the context clears the client arrays an earlier case's bind left enabled;
        // otherwise a later case would not emit its enableClientState lines and its expected calls
        // would not match.
        RAL::destroyContext();
        ASSERT_TRUE(RAL::tryCreateContext(fakeWindow()));
        // Drops the calls that context creation recorded, so each case compares only what bind and
        // draw emit.
        recorder().take();
    }
};

// Copies the three floats the list reports for a vertex into a vector, so whole positions compare
// and print in one assertion.
std::vector<float> position(const VertexListBase& list, unsigned index)
{
    float out[3];
    list.position(index, out);
    return {out[0], out[1], out[2]};
}

std::vector<float> normal(const VertexListBase& list, unsigned index)
{
    float out[3];
    list.normal(index, out);
    return {out[0], out[1], out[2]};
}

// Each record fixes its stride and component offsets. For example, P2T2C4b holds 2 floats (8
// bytes), then 2 floats (8), then 4 colour bytes, giving 20, with texture coordinates at @8 and
// colours at @16. The position array is expected with no enable line of its own.
TEST_F(VertexListTest, EachRecordBindsItsComponents)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<VertexListBase>()> make;
        size_t stride;
        Calls expected;
    };
    const Case cases[] = {
        {"text", [] { return std::make_unique<JX::VertexList_P2T2>(); }, 16,
            {"enableClientState(GL_TEXTURE_COORD_ARRAY)", "vertexPointer(2,GL_FLOAT,16,@0)",
                "texCoordPointer(2,GL_FLOAT,16,@8)"}},
        {"cards, byte colours", [] { return std::make_unique<JX::VertexList_P2T2C4b>(); }, 20,
            {"enableClientState(GL_TEXTURE_COORD_ARRAY)", "enableClientState(GL_COLOR_ARRAY)",
                "vertexPointer(2,GL_FLOAT,20,@0)", "texCoordPointer(2,GL_FLOAT,20,@8)",
                "colorPointer(4,GL_UNSIGNED_BYTE,20,@16)"}},
        {"layout items, float colours", [] { return std::make_unique<JX::VertexList_P2T2C4f>(); }, 32,
            {"enableClientState(GL_TEXTURE_COORD_ARRAY)", "enableClientState(GL_COLOR_ARRAY)",
                "vertexPointer(2,GL_FLOAT,32,@0)", "texCoordPointer(2,GL_FLOAT,32,@8)",
                "colorPointer(4,GL_FLOAT,32,@16)"}},
        {"mesh positions", [] { return std::make_unique<JX::VertexList_P3>(); }, 12,
            {"vertexPointer(3,GL_FLOAT,12,@0)"}},
        {"mesh with normals", [] { return std::make_unique<JX::VertexList_P3N3>(); }, 24,
            {"enableClientState(GL_NORMAL_ARRAY)", "vertexPointer(3,GL_FLOAT,24,@0)",
                "normalPointer(GL_FLOAT,24,@12)"}},
        {"mesh with texture", [] { return std::make_unique<JX::VertexList_P3T2>(); }, 20,
            {"enableClientState(GL_TEXTURE_COORD_ARRAY)", "vertexPointer(3,GL_FLOAT,20,@0)",
                "texCoordPointer(2,GL_FLOAT,20,@12)"}},
        {"mesh with texture and normals", [] { return std::make_unique<JX::VertexList_P3T2N3>(); }, 32,
            {"enableClientState(GL_TEXTURE_COORD_ARRAY)", "enableClientState(GL_NORMAL_ARRAY)",
                "vertexPointer(3,GL_FLOAT,32,@0)", "texCoordPointer(2,GL_FLOAT,32,@12)",
                "normalPointer(GL_FLOAT,32,@20)"}},
    };
    for (const Case& c : cases) {
        freshContext();
        const std::unique_ptr<VertexListBase> list = c.make();
        ASSERT_TRUE(list->reserve(4));
        list->addVertex(1, 2, 3);
        EXPECT_EQ(list->writePosition(), c.stride) << c.name;
        // With the recorder's base set to the list's storage, pointer arguments print as byte
        // offsets such as @0 and @8, so the expected strings do not depend on where the storage
        // lives.
        recorder().base = list->data();
        list->bind();
        list->draw();
        Calls expected = c.expected;
        // Only one vertex was added, so draw ends with a count of 1.
        expected.push_back("drawArrays(GL_TRIANGLES,0,1)");
        EXPECT_EQ(recorder().take(), expected) << c.name;
    }
}

// After a list with colours has been bound, binding one without colours must disable the colour
// array the first bind enabled.
TEST_F(VertexListTest, ListWithoutColoursTurnsTheColourArrayOff)
{
    JX::VertexList_P2T2C4b cards;
    JX::VertexList_P2T2 text;
    ASSERT_TRUE(cards.reserve(1));
    ASSERT_TRUE(text.reserve(1));
    cards.bind();
    cards.draw();
    recorder().take();
    text.bind();
    const Calls calls = flushed();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "disableClientState(GL_COLOR_ARRAY)"), calls.end());
}

TEST_F(VertexListTest, CountAndWritePositionFollowTheVertices)
{
    JX::VertexList_P2T2 list;
    ASSERT_TRUE(list.reserve(8));
    const unsigned char* storage = list.data();
    for (int i = 0; i < 3; ++i)
        list.addVertex(1, 2, 3);
    EXPECT_EQ(list.count(), 3u);
    // A P2T2 record is 16 bytes, so three vertices put the write position at 3 × 16 = 48.
    EXPECT_EQ(list.writePosition(), 48u);
    // clear resets the count and write position, but the storage and its room of 8 records stay
    // for reuse.
    list.clear();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.writePosition(), 0u);
    EXPECT_EQ(list.data(), storage) << "clear keeps the storage";
    EXPECT_EQ(list.capacity(), 8u);
}

TEST_F(VertexListTest, AddVertexStoresOnlyTheComponentsTheRecordHas)
{
    // Borrowed storage filled with a marker shows which bytes were written.
    unsigned char storage[2 * JX::VertexList_P2T2C4b::stride];
    // Every byte starts as the 0xAB marker, so any byte the list does not write still holds it
    // afterwards.
    std::memset(storage, 0xAB, sizeof storage);
    JX::VertexList_P2T2C4b list(storage, 2);
    list.addVertex(1, 2, 3);
    // The long form carries a texture coordinate and three more values. This record has no place
    // for those three, and its colour bytes are not taken from them.
    list.addVertex(4, 5, 6, 0.25f, 0.75f, 7, 8, 9);
    EXPECT_EQ(position(list, 0), (std::vector<float> {1, 2, 0}))
        << "z of a two-component position is dropped";
    // Offset 8 is the first texture-coordinate byte of record 0, which the three-argument form
    // never writes.
    EXPECT_EQ(storage[8], 0xAB) << "the short form leaves the texture coordinate alone";
    float uv[2];
    list.texCoord(1, uv);
    EXPECT_EQ(uv[0], 0.25f);
    EXPECT_EQ(uv[1], 0.75f);
    for (size_t i = 16; i < 20; ++i)
        EXPECT_EQ(storage[JX::VertexList_P2T2C4b::stride + i], 0xAB)
            << "colour byte " << i << " is the caller's";
}

TEST_F(VertexListTest, PositionsAndNormalsCanBeScaledAndNegated)
{
    JX::VertexList_P3T2N3 list;
    ASSERT_TRUE(list.reserve(2));
    list.addVertex(1, 2, 3, 0, 0, 0, 1, 0);
    list.addVertex(-1, 0, 2, 1, 1, 1, 0, 0);
    // Each component is multiplied on its own axis: (1, 2, 3) × (2, 3, 4) gives (2, 6, 12). For
    // normals, (0, 1, 0) scales to (0, 5, 0) and negates to (0, -5, 0).
    list.scalePositions(2, 3, 4);
    list.scaleNormals(1, 5, 1);
    list.negateNormals();
    EXPECT_EQ(position(list, 0), (std::vector<float> {2, 6, 12}));
    EXPECT_EQ(position(list, 1), (std::vector<float> {-2, 0, 8}));
    EXPECT_EQ(normal(list, 0), (std::vector<float> {0, -5, 0}));
    EXPECT_EQ(normal(list, 1), (std::vector<float> {-1, 0, 0}));

    // A record without normals ignores both normal operations and leaves positions as they were.
    JX::VertexList_P3 plain;
    ASSERT_TRUE(plain.reserve(1));
    plain.addVertex(1, 1, 1);
    plain.scaleNormals(2, 2, 2);
    plain.negateNormals();
    EXPECT_EQ(position(plain, 0), (std::vector<float> {1, 1, 1})) << "no normals, nothing changes";
}

TEST_F(VertexListTest, DrawNormalsDrawsGreenLines)
{
    JX::VertexList_P3N3 list;
    ASSERT_TRUE(list.reserve(2));
    list.addVertex(0, 0, 0, 0, 0, 0, 0, 1);
    list.addVertex(1, 0, 0, 0, 0, 1, 0, 0);
    list.bind();
    list.draw();
    recorder().take();
    // Each vertex yields two line endpoints, so two vertices draw 4 points with primitive 1, the
    // line mode. The colour is set to green first, and the normal array is disabled along the way.
    list.drawNormals(2);
    const Calls calls = recorder().take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "color4f(0,1,0,1)");
    EXPECT_EQ(calls.back(), "drawArrays(1,0,4)") << "lines over twice the vertices";
    EXPECT_NE(std::find(calls.begin(), calls.end(), "disableClientState(GL_NORMAL_ARRAY)"), calls.end());
}

TEST_F(VertexListTest, BorrowedStorageStaysTheCallers)
{
    unsigned char storage[4 * JX::VertexList_P3::stride];
    {
        JX::VertexList_P3 list(storage, 4);
        // Storage passed to the constructor is borrowed, and destroying the list leaves it in
        // place.
        EXPECT_TRUE(list.isBorrowed());
        list.addVertex(1, 2, 3);
    }
    {
        JX::VertexList_P3 list(storage, 4);
        // reserve replaces borrowed storage with the list's own. After that, writes no longer
        // reach the caller's buffer.
        ASSERT_TRUE(list.reserve(2));
        EXPECT_FALSE(list.isBorrowed()) << "reserved storage belongs to the list";
        EXPECT_NE(list.data(), storage);
    }
    float first[3];
    std::memcpy(first, storage, sizeof first);
    // The third float is z of the vertex the first list wrote. It is still 3 after the second list
    // reserved its own storage and was destroyed.
    EXPECT_EQ(first[2], 3.0f) << "the caller's storage is still there and untouched";
}

TEST_F(VertexListTest, RoomIsNeverExceeded)
{
    JX::VertexList_P2T2 list;
    ASSERT_TRUE(list.reserve(2));
    // The third addVertex finds the room of 2 full and is ignored.
    for (int i = 0; i < 3; ++i)
        list.addVertex(static_cast<float>(i), 0, 0);
    EXPECT_EQ(list.count(), 2u) << "a vertex beyond the room is dropped";
    // Reading index 5, past the room, gives zeros rather than bytes from outside the storage.
    EXPECT_EQ(position(list, 5), (std::vector<float> {0, 0, 0})) << "reading outside the room";
    // Shrinking the room to 1 drops the second vertex, leaving the write position at 1 × 16 = 16.
    ASSERT_TRUE(list.reserve(1));
    EXPECT_EQ(list.count(), 1u) << "a smaller room keeps only what fits";
    EXPECT_EQ(list.writePosition(), 16u);

    JX::VertexList_P2T2 empty;
    // A list that never reserved has a room of zero, so the vertex is not stored.
    empty.addVertex(1, 1, 1);
    EXPECT_EQ(empty.count(), 0u) << "no storage, no vertices";
}

// The recording driver formats text for every call, so this loop draws through a table
// whose calls do nothing.
TEST_F(VertexListTest, SteadyStateFramesAllocateNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    // The quiet driver takes the recording driver's place for this loop, and the recording one is
    // put back at the end for later tests.
    RAL::installDriver(&quietDriver());
    JX::VertexList_P2T2C4b list;
    ASSERT_TRUE(list.reserve(6));
    // The count is taken after reserve, so only the per-frame work is measured. Each frame refills
    // the same six-record room after clear.
    const size_t before = allocationCount();
    for (int frame = 0; frame < 100; ++frame) {
        RAL::clear(RAL::ClearAllBuffers);
        list.clear();
        for (int i = 0; i < 6; ++i)
            list.addVertex(static_cast<float>(i), static_cast<float>(frame), 0, 0, 1, 0, 0, 0);
        RAL::setColor(255, 255, 255, static_cast<uint8_t>(frame));
        RAL::enable(RAL::Capability::Blend);
        RAL::pushMatrix();
        RAL::translate(1, 0, 0);
        list.bind();
        list.draw();
        RAL::popMatrix();
        RAL::disable(RAL::Capability::Blend);
    }
    EXPECT_EQ(allocationCount(), before);
    RAL::installDriver(&recordingDriver());
}

TEST(IndexListTest, AllocateReplacesTheIndices)
{
    JX::IndexList<unsigned short> list;
    ASSERT_TRUE(list.allocate(6));
    const unsigned short triangles[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(list.indices(), triangles, sizeof triangles);
    list.setCount(6);
    EXPECT_EQ(list.count(), 6u);
    EXPECT_EQ(list.indices()[5], 3);
    // setCount(7) on a room of 6 leaves the count at 6.
    list.setCount(7);
    EXPECT_EQ(list.count(), 6u) << "count never passes the room";
    // allocate drops the old indices: the count returns to 0 and the capacity becomes the new
    // size.
    ASSERT_TRUE(list.allocate(3));
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.capacity(), 3u);
}

} // namespace
