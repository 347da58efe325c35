#pragma once

#include <stdexcept>
#include <string>

namespace bake {

/// What stops a bake: a broken file, a picture that does not fit, a name given twice. The message names the file or
/// the atlas at fault, so the build log points at what to mend.
class BakeError : public std::runtime_error {
public:
    explicit BakeError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace bake
