#pragma once

#include <chrono>
#include <filesystem>

#include "platform/desktop/DesktopBackend.h"

namespace lumora {

// Whether sway answers on its IPC socket (SWAYSOCK): a connection and one get_version round trip,
// each step given at most `patience`.
bool SwayAnswers(const std::filesystem::path& socket, std::chrono::milliseconds patience);

// Waits until sway answers on the socket, at most `bound`. sway makes the socket only once it has
// started, and nothing announces it: the socket is asked again every tenth of a second.
ServiceWait AwaitSwayIpc(const std::filesystem::path& socket, std::chrono::milliseconds bound);

}  // namespace lumora
