// How long after a command the root window shows something else: reads the root's pixels at the
// given points, runs the command, then reads them every 5 ms until one differs (at most 10 s) and
// prints the milliseconds from the command's start, or "timeout". For monitor_change_cost.sh.
//
//   root_change_time X,Y [X,Y ...] -- COMMAND [ARGUMENTS]
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::uint32_t Pixel(xcb_connection_t* connection, xcb_window_t root, int x, int y) {
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                          std::int16_t(x), std::int16_t(y), 1, 1, ~0u),
                            nullptr);
    std::uint32_t pixel = 0;
    if (reply && xcb_get_image_data_length(reply) >= 4) {
        std::memcpy(&pixel, xcb_get_image_data(reply), sizeof pixel);
    }
    std::free(reply);
    return pixel;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<int, int>> points;
    int at = 1;
    for (; at < argc && std::string(argv[at]) != "--"; ++at) {
        int x = 0;
        int y = 0;
        if (std::sscanf(argv[at], "%d,%d", &x, &y) != 2) {
            std::fprintf(stderr, "not a point: %s\n", argv[at]);
            return 2;
        }
        points.emplace_back(x, y);
    }
    if (points.empty() || at + 1 >= argc) {
        std::fprintf(stderr, "usage: root_change_time X,Y [X,Y ...] -- COMMAND [ARGUMENTS]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto read = [&] {
        std::vector<std::uint32_t> pixels;
        for (const auto& [x, y] : points) {
            pixels.push_back(Pixel(connection, root, x, y));
        }
        return pixels;
    };
    const std::vector<std::uint32_t> before = read();

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[at + 1], argv + at + 1);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[at + 1]);
        return 1;
    }
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        if (read() != before) {
            std::printf("%lld\n", static_cast<long long>(
                                      std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count()));
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("timeout\n");
    xcb_disconnect(connection);
    return 0;
}
