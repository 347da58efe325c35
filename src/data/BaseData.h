#pragma once

#include "utils/JsonRead.h"

#include <string_view>

namespace hd {

/// A record that takes its values from a plain JSON object by name: each key that names one of the record's public
/// fields sets that field, converted to its type (text of digits for a number, a number for text); other keys are
/// left alone, and private state is never reached.
class BaseData {
public:
    virtual ~BaseData() = default;

    /// Copies every known key of source; null or anything but an object changes nothing.
    virtual void updateFromObject(const Json& source);

protected:
    /// Sets the public field called name from value; false when the record has no such field.
    virtual bool assignField(std::string_view name, const Json& value) = 0;
};

} // namespace hd
