/*
 * Checks the member-function closures of one to three arguments, with and without a result,
 * including copying, self-assignment and unbinding. Also checks that KeepValue puts a variable
 * back when its scope ends.
 */
#include "core/Closure.h"
#include "core/KeepValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Listener {
    int sum = 0;
    std::string log;
    void add(int value) { sum += value; }
    void pair(int a, const std::string& b) { log += std::to_string(a) + b; }
    void triple(int a, int b, int c) { sum += a * 100 + b * 10 + c; }
    bool isEven(int value) { return value % 2 == 0; }
};

} // namespace

TEST(Closure, InvokesTheBoundMemberForEachArity)
{
    Listener listener;
    JX::Closure_1<int> one(&listener, &Listener::add);
    JX::Closure_2<int, const std::string&> two(&listener, &Listener::pair);
    JX::Closure_3<int, int, int> three(&listener, &Listener::triple);
    JX::Closure_1R<int, bool> test(&listener, &Listener::isEven);
    ASSERT_TRUE(one.isBound() && two.isBound() && three.isBound() && test.isBound());
    one.invoke(5);
    three.invoke(1, 2, 3);
    two.invoke(7, "x");
    // add gives 5 and triple gives 100 + 20 + 3, which makes 128; pair only writes the log.
    EXPECT_EQ(listener.sum, 128);
    EXPECT_EQ(listener.log, "7x");
    EXPECT_TRUE(test.invoke(4));
    EXPECT_FALSE(test.invoke(3));
}

TEST(Closure, CopySurvivesTheSourceAndResetUnbinds)
{
    Listener listener;
    JX::Closure_1<int> copy;
    EXPECT_FALSE(copy.isBound());
    {
        JX::Closure_1<int> source(&listener, &Listener::add);
        copy = source;
        // The copy-constructed closure adds 1 before the scope ends, so the later call through the
        // assigned copy brings the sum to 3, which shows that the copies outlive their source.
        JX::Closure_1<int> second(source);
        second.invoke(1);
    }
    ASSERT_TRUE(copy.isBound());
    copy.invoke(2);
    EXPECT_EQ(listener.sum, 3);

    const JX::Closure_1<int> unbound;
    copy = unbound;
    EXPECT_FALSE(copy.isBound());
    JX::Closure_1<int> again(&listener, &Listener::add);
    const JX::Closure_1<int>& alias = again;
    // Self-assignment through a reference must keep the binding.
    again = alias;
    EXPECT_TRUE(again.isBound());
    again.reset();
    EXPECT_FALSE(again.isBound());
}

namespace {

// On the early path the flag is still true at return and KeepValue puts back false. On the other
// path the flag is already false again, so both paths must end false.
int setFlagAndMaybeReturnEarly(bool& flag, bool early)
{
    JX::KeepValue<bool> keep(flag);
    flag = true;
    if (early)
        return 1;
    flag = !flag;
    return 2;
}

} // namespace

TEST(KeepValue, RestoresTheVariableOnEveryExitPath)
{
    for (const bool early : {true, false}) {
        bool flag = false;
        setFlagAndMaybeReturnEarly(flag, early);
        EXPECT_FALSE(flag) << (early ? "early return" : "normal return");
    }
    float scale = 1.5f;
    {
        JX::KeepValue<float> keep(scale);
        scale = 3.0f;
    }
    EXPECT_EQ(scale, 1.5f);
}
