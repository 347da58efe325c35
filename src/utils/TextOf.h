#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace hd {

/// A value as the log and the texts show it: texts as they are, whole numbers in decimal, other numbers in their
/// shortest exact form (2.5, 2, 1e+21), true and false, "null" for nothing, and anything with a toString() through it.
template <class T>
std::string textOf(const T& value);

namespace detail {

inline std::string textOfDouble(double value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class T>
concept HasToString = requires(const T& value)
{
    {
        value.toString()
        } -> std::convertible_to<std::string>;
};

template <class T>
struct IsOptional : std::false_type {
};

template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
};

} // namespace detail

template <class T>
std::string textOf(const T& value)
{
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return "null";
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return detail::textOfDouble(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<const T&, std::string_view>) {
        return value == nullptr ? std::string("null") : std::string(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? textOf(*value) : std::string("null");
    } else {
        static_assert(detail::HasToString<T>, "give the type a toString() to show it");
        return value.toString();
    }
}

/// True for the values that stand for nothing: null and an empty optional.
template <class T>
bool isNothing(const T& value)
{
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return true;
    } else if constexpr (detail::IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (std::is_pointer_v<T>) {
        return value == nullptr;
    } else {
        return false;
    }
}

} // namespace hd
