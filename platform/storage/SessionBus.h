#pragma once

#include <string>
#include <string_view>

namespace pf {

/// Questions to the desktop's session bus that must never hang the game: the keyring and the notification service
/// are used only when they are running.
namespace SessionBus {

/// The session bus address, or empty when there is none. Never starts a bus.
std::string address();

/// True when a running service owns the name now. Starts no service, and answers false after timeoutMs.
bool hasOwner(std::string_view name, int timeoutMs);

} // namespace SessionBus

} // namespace pf
