/*
 * Gives the tween tests a target whose properties are plain numbers in a map, and a fixture that
 * gathers log lines so that warnings can be counted.
 */
#pragma once

#include "platform/core/Diagnostics.h"
#include "platform/core/Object.h"
#include "platform/display/Animatable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tweentest {

/// A small target with the usual display properties and nothing else.
struct Props : pf::Object, pf::INumericProperties {
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, double, std::less<>> values{{"x", 0},      {"y", 0},      {"alpha", 1},
                                                      {"scaleX", 1}, {"scaleY", 1}, {"rotation", 0}};

    std::optional<double> numberProperty(std::string_view name) const override
    {
        auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional<double>(found->second);
    }

    bool setNumberProperty(std::string_view name, double value) override
    {
        // An unknown name is refused rather than added, which lets tests provoke a missing
        // property.
        auto found = values.find(name);
        if (found == values.end()) {
            return false;
        }
        found->second = value;
        return true;
    }

    double operator[](const std::string& name) const { return values.at(name); }
};

/// Collects what is logged while a test runs.
class LoggingTest : public testing::Test {
protected:
    void SetUp() override
    {
        pf::setLogSink([this](pf::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    // The sink holds a pointer to this fixture, so it must be replaced before the fixture is
    // destroyed.
    void TearDown() override { pf::setLogSink({}); }

    std::vector<std::string> lines;
};

} // namespace tweentest
