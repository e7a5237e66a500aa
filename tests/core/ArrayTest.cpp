/*
 * Checks the pointer array's growth, removal and destruction rules under its three delete
 * policies. Test element types record their own destruction, so each test can see which elements
 * were destroyed and in what order.
 */
#include "core/Array.h"
#include "core/RefCounting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Appends its id to the given vector when destroyed. With no vector, destruction is not recorded.
struct Tracked {
    explicit Tracked(int id, std::vector<int>* destroyed = nullptr) : id(id), destroyed(destroyed) {}
    virtual ~Tracked()
    {
        if (destroyed)
            destroyed->push_back(id);
    }
    int id;
    std::vector<int>* destroyed;
};

// Reference-counted element that bumps a shared counter when its last reference goes.
struct Counted : JX::RefCounting {
    explicit Counted(int* destroyed) : destroyed(destroyed) {}
    ~Counted() override { ++*destroyed; }
    int* destroyed;
};

} // namespace

TEST(Array, GrowsByThirtyTwoSlots)
{
    JX::Array<Tracked*, JX::DeletePolicy_NoDelete> array;
    Tracked element(0);
    struct Case {
        size_t countBefore;
        size_t capacityAfter;
    };
    // Capacity grows in steps of 32. Appending at count 31 fills the 32nd slot without growing,
    // and appending at count 32 grows the capacity to 64. append returns the new count.
    const Case cases[] = {{0, 32}, {31, 32}, {32, 64}, {64, 96}, {96, 128}};
    for (const Case& c : cases) {
        while (array.count() < c.countBefore)
            array.append(&element);
        EXPECT_EQ(array.append(&element), c.countBefore + 1);
        EXPECT_EQ(array.capacity(), c.capacityAfter) << "append at " << c.countBefore;
    }
}

TEST(Array, RemoveAtShiftsDownWithoutDestroying)
{
    std::vector<int> destroyed;
    JX::Array<Tracked*, JX::DeletePolicy_Delete> array;
    for (int i = 0; i < 5; ++i)
        array.append(new Tracked(i, &destroyed));
    Tracked* removed = array[2];
    // Removing from an array that uses the delete policy only shifts the later elements down. The
    // out-of-range index 99 changes nothing, so the count stays at 4.
    array.removeAt(2);
    array.removeAt(99);
    ASSERT_EQ(array.count(), 4u);
    EXPECT_EQ(array[2]->id, 3);
    EXPECT_EQ(array[3]->id, 4);
    EXPECT_TRUE(destroyed.empty());
    delete removed;
    EXPECT_EQ(destroyed, std::vector<int>{2});
}

TEST(Array, ClearDestroysFromLastToFirst)
{
    std::vector<int> destroyed;
    {
        JX::Array<Tracked*, JX::DeletePolicy_Delete> array;
        for (int i = 0; i < 3; ++i)
            array.append(new Tracked(i, &destroyed));
        // Destroys the elements from last to first but keeps the 32 slots. The later append is
        // destroyed by the array's destructor.
        array.clearKeepSlots();
        EXPECT_EQ(array.capacity(), 32u);
        EXPECT_EQ(destroyed, (std::vector<int>{2, 1, 0}));
        array.append(new Tracked(7, &destroyed));
    }
    EXPECT_EQ(destroyed.back(), 7);
}

TEST(Array, ReleasePolicyDropsOneReference)
{
    int destroyed = 0;
    auto* shared = new Counted(&destroyed);
    // The extra reference means the array's release leaves the shared element alive at count 1,
    // while the unshared one is destroyed, so the counter reads 1.
    shared->addRef();
    {
        JX::Array<Counted*, JX::DeletePolicy_Release> array;
        array.append(shared);
        array.append(new Counted(&destroyed));
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(shared->refCount(), 1);
    shared->release();
    EXPECT_EQ(destroyed, 2);
}

TEST(Array, PopLastReturnsWithoutPolicy)
{
    JX::Array<Tracked*, JX::DeletePolicy_Delete> array;
    // On an empty array popLast gives nullptr. Otherwise ownership goes to the caller, which must
    // delete the element.
    EXPECT_EQ(array.popLast(), nullptr);
    array.append(new Tracked(1));
    Tracked* last = array.popLast();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->id, 1);
    EXPECT_TRUE(array.empty());
    delete last;
}
