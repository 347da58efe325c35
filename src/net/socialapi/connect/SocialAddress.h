#pragma once

#include "platform/http/FormEncoding.h"

#include <string>
#include <string_view>

namespace hd::SocialAddress {

/// The address of a deployment setting (a network's host, with or without its path): https where it names no scheme,
/// without a trailing "/". "" when the setting is not given.
std::string base(std::string_view setting);

/// Whether address is the page itself: the same scheme, host, port and path, whatever its query or fragment say. A
/// foreign host that quotes the page in its own address is not the page.
bool isPage(std::string_view address, std::string_view page);

/// The query of an address, or its fragment when it has no query.
std::string answerText(std::string_view address);

/// The value of a field of that text; "" when it has none.
std::string field(const pf::HttpFields& fields, std::string_view name);
bool hasField(const pf::HttpFields& fields, std::string_view name);

/// The address without its query and fragment, as the log may carry it.
std::string loggable(std::string_view address);

} // namespace hd::SocialAddress
