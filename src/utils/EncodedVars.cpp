/*
 * Keeps named 32-bit numbers in one process-wide map as products with a factor drawn once. Writing
 * multiplies and reading divides by that same factor, while a cleared name stays in the map
 * without a number.
 */
#include "utils/EncodedVars.h"

#include "platform/core/Random.h"

#include <map>
#include <optional>

namespace hd {

namespace {

std::map<std::string, std::optional<std::int64_t>, std::less<>>& entries()
{
    static std::map<std::string, std::optional<std::int64_t>, std::less<>> store;
    return store;
}

std::int64_t factor()
{
    // Drawn from the decoration's chance, so that it never shifts what the rules draw.
    static const std::int64_t drawn = 1 + pf::Random::decor().nextInt(EncodedVars::MAX_FACTOR);
    return drawn;
}

} // namespace

void EncodedVars::setValue(std::string_view name, std::int32_t value)
{
    // Widened before the multiplication, so that even the largest 32-bit value times the factor
    // fits.
    entries()[std::string(name)] = static_cast<std::int64_t>(value) * factor();
}

std::int32_t EncodedVars::getValue(std::string_view name)
{
    auto found = entries().find(name);
    if (found == entries().end() || !found->second) {
        return 0;
    }
    // Exact, since the stored number is a multiple of the factor: with factor 7, -3 is held as -21
    // and reads as -3.
    return static_cast<std::int32_t>(*found->second / factor());
}

void EncodedVars::clearValue(std::string_view name)
{
    entries()[std::string(name)] = std::nullopt;
}

bool EncodedVars::hasValue(std::string_view name)
{
    return entries().find(name) != entries().end();
}

std::int64_t EncodedVars::storedValue(std::string_view name)
{
    auto found = entries().find(name);
    return found == entries().end() ? 0 : found->second.value_or(0);
}

} // namespace hd
