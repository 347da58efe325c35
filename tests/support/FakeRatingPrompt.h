/*
 * Stores what the game passes to the rating prompt and counts the calls, but applies no conditions
 * of its own. The player's side comes from the test, which sends events with answer().
 */
#pragma once

#include "platform/device/IRatingPrompt.h"

#include <vector>

namespace hd::test {

/// A rating prompt that records how it was set up and shown; answer() plays the player's choice.
class FakeRatingPrompt : public pf::IRatingPrompt {
public:
    bool supported() const override { return _supported; }
    // A second create() overwrites the id, texts and conditions of the first; only creations()
    // shows that there were two.
    void create(const std::string& appId, const pf::RatingTexts& texts, const std::array<int, 4>& conditions) override
    {
        _appId = appId;
        _createdTexts = texts;
        _conditions = conditions;
        ++_creations;
    }
    void setAutomaticPrompting(bool automatic) override { _automatic = automatic; }
    void notifyLaunch() override { ++_launches; }
    void show(const pf::RatingTexts& texts) override { _shown.push_back(texts); }
    // Only counts; conditions() still returns the values given to create().
    void resetConditions() override { ++_resets; }

    /// Sends one of the prompt's events: RATE, LATER, NEVER, NO_NETWORK or DISPLAYED.
    void answer(std::string_view event) { dispatchEventWith(std::string(event)); }
    void setSupported(bool supported) { _supported = supported; }

    const std::string& appId() const { return _appId; }
    const pf::RatingTexts& createdTexts() const { return _createdTexts; }
    const std::array<int, 4>& conditions() const { return _conditions; }
    int creations() const { return _creations; }
    bool automaticPrompting() const { return _automatic; }
    int launches() const { return _launches; }
    int resets() const { return _resets; }
    // One entry for each show(), in call order, apart from the texts given to create().
    const std::vector<pf::RatingTexts>& shown() const { return _shown; }

private:
    bool _supported = true;
    std::string _appId;
    pf::RatingTexts _createdTexts;
    // All four are zero until create() is called.
    std::array<int, 4> _conditions{};
    int _creations = 0;
    bool _automatic = true;
    int _launches = 0;
    int _resets = 0;
    std::vector<pf::RatingTexts> _shown;
};

} // namespace hd::test
