/*
 * Checks how long a bound call keeps its owner alive. A weak call lets the owner go and then does
 * nothing, a kept call holds it until the call itself is dropped, and unowned binds plain values
 * with no owner. Owner's value shows which calls got through, and a WeakRef shows when it is gone.
 */
#include "platform/core/Bind.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
    // The earlier 20 plus the weak call's 5.
    EXPECT_EQ(seen, 25);
    kept = nullptr;
    EXPECT_TRUE(watch.expired());
    weakAdd(5); // skipped: nothing to call
}

TEST(Bind, ABoundCallHoldsWhatItsBindingHoldsAndUnownedValuesComeFirst)
{
    auto owner = make<Owner>();
    WeakRef<Owner> watch = owner;
    BoundCall<void(int)> kept = keep(owner.get(), &Owner::add);
    BoundCall<void(int)> weakly = weak(owner.get(), &Owner::add);
    owner.reset();
    EXPECT_FALSE(watch.expired()); // the kept call holds it, the weak one does not
    std::function<void(int)> run = kept.release();
    // release() hands the call over and leaves the BoundCall empty, so run alone now holds the
    // owner.
    EXPECT_FALSE(kept);
    run(3);
    weakly.release()(4);
    // 3 from the kept call and 4 from the weak one, which run kept reachable.
    EXPECT_EQ(watch.lock()->value, 7);
    run = nullptr;
    EXPECT_TRUE(watch.expired());

    // Static, so that note can use it without a capture.
    static std::vector<std::string> heard;
    constexpr auto note = [](const std::string& name, int level, int n) {
        heard.push_back(name + std::to_string(level) + ":" + std::to_string(n));
    };
    std::function<void(int)> noted = BoundCall<void(int)>(unowned(note, std::string("level"), 12)).release();
    noted(1);
    noted(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"level12:1", "level12:2"}));
}
