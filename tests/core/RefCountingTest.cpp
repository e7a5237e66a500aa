/*
 * Tests the intrusive count in JX::RefCounting and the SmartPointer that holds it. A new object
 * starts with one reference owned by its creator and is deleted when the count reaches zero.
 * Shared bumps an outside counter in its destructor, so a test can see deletion after the object
 * is gone. SmartPointer adds one reference per holder, keeps the count on self-assignment and
 * same-object assignment, and a move hands its reference over instead of adding one.
 */
#include "core/RefCounting.h"
#include "core/SmartPointer.h"

#include <gtest/gtest.h>

namespace {

struct Shared : JX::RefCounting {
    explicit Shared(int* destroyed) : destroyed(destroyed) {}
    // Writes through the pointer to the caller's int, which outlives the object.
    ~Shared() override { ++*destroyed; }
    int* destroyed;
};

} // namespace

TEST(RefCounting, NewObjectReleasedOnceIsDestroyed)
{
    int destroyed = 0;
    auto* object = new Shared(&destroyed);
    EXPECT_EQ(object->refCount(), 1);
    object->addRef();
    // The added reference and this release cancel out, leaving the creator's reference at one.
    object->release();
    EXPECT_EQ(destroyed, 0);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(SmartPointer, HoldsOneReferenceAndSelfAssignmentKeepsTheCount)
{
    int destroyed = 0;
    auto* object = new Shared(&destroyed);
    {
        JX::SmartPointer<Shared> held(object);
        // Two references: the creator's and the pointer's.
        EXPECT_EQ(object->refCount(), 2);
        held = object;
        EXPECT_EQ(object->refCount(), 2);
        const JX::SmartPointer<Shared>& alias = held;
        held = alias;
        EXPECT_EQ(object->refCount(), 2);
        JX::SmartPointer<Shared> copy(held);
        EXPECT_EQ(object->refCount(), 3);
        copy = held;
        EXPECT_EQ(object->refCount(), 3);
        JX::SmartPointer<Shared> moved(std::move(copy));
        EXPECT_EQ(object->refCount(), 3);
        EXPECT_FALSE(copy.isSet()); // NOLINT: moved-from state is defined
    }
    // Leaving the block dropped the references of held and moved, leaving only the creator's.
    EXPECT_EQ(object->refCount(), 1);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(SmartPointer, ReassignAndResetReleaseTheOldObject)
{
    int destroyed = 0;
    JX::SmartPointer<Shared> held;
    EXPECT_FALSE(held.isSet());
    auto* first = new Shared(&destroyed);
    held = first;
    first->release(); // the creator hands its reference over
    held = new Shared(&destroyed);
    // The pointer held the only reference to first, so replacing it deleted first.
    EXPECT_EQ(destroyed, 1);
    held->release(); // drop the creator's reference of the second
    held.reset();
    EXPECT_EQ(destroyed, 2);
    // reset and null assignment on an empty pointer are accepted and keep it empty.
    held.reset();
    held = nullptr;
    EXPECT_FALSE(held.isSet());
}
