#include "platform/core/Bind.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pf;

namespace {

struct Owner : Object {
    int value = 0;
    void add(int amount) { value += amount; }
};

} // namespace

TEST(Bind, WeakSkipsAGoneOwnerAndKeepHoldsItUntilTheCall)
{
    auto owner = make<Owner>();
    std::function<void(int)> weakAdd = weak(owner.get(), &Owner::add);
    std::function<void()> weakLambda = weak(owner.get(), [](Owner& self) { self.value *= 10; });
    weakAdd(2);
    weakLambda();
    EXPECT_EQ(owner->value, 20);

    int seen = 0;
    std::function<void()> kept = keep(owner.get(), [&seen](Owner& self) { seen = self.value; });
    WeakRef<Owner> watch = owner;
    owner.reset();
    EXPECT_FALSE(watch.expired()); // the kept call holds it
    weakAdd(5);                    // so a weak call still reaches it
    kept();
    EXPECT_EQ(seen, 25);
    kept = nullptr;
    EXPECT_TRUE(watch.expired());
    weakAdd(5); // skipped: nothing to call
}
