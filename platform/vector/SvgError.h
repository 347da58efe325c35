#pragma once

#include <stdexcept>

namespace pf {

/// Art that cannot be used. The message begins with the file at fault, so a content check can name it.
class SvgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace pf
