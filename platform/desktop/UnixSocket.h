#pragma once

#include <string>
#include <string_view>

namespace lumora {

// The local sockets the desktops' services listen on (Wayland, sway's IPC, hyprpaper): the steps
// every client of theirs takes, each caller naming its own failure.

// Connects the AF_UNIX stream socket to the file at `path`. 0, or the errno of the failure:
// ENAMETOOLONG for a path the address cannot hold, EINPROGRESS for a non-blocking socket still
// connecting.
int ConnectToPath(int socket, const std::string& path);

// Sends every byte, through interruptions and without SIGPIPE. False when the peer is gone or the
// socket refuses.
bool SendAll(int socket, std::string_view bytes);

}  // namespace lumora
