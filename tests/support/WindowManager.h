#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/DesktopServices.h"
#include "tests/support/TempPrefix.h"

namespace lumora::test {

// An X desktop of the test's own: an Xvfb server with openbox managing its windows, which decides
// what is in front, what is minimised and which window has the focus, as on a user's desktop.
// openbox's configuration, cache and session files go to a folder of its own.
struct TestDesktop {
    explicit TestDesktop(VirtualDisplay server);

    VirtualDisplay display;
    ScopedTempDir home;
    BackgroundProcess windowManager;  // stopped first, while its display is still there
};

// Nothing when Xvfb or openbox is not installed or does not start. Returns once openbox has
// announced itself on the root window: a client connecting later sees what it supports
// (activation requests, frame extents) from the start.
std::unique_ptr<TestDesktop> StartTestDesktop(int width, int height);

// A property of a window (the root window for 0) as 32-bit values: windows, atoms, cardinals.
// Empty when the window does not have it.
std::vector<std::uint32_t> WindowProperty(const std::string& display, std::uint32_t window,
                                          const std::string& name);

// The managed windows from the bottom to the top, as the window manager stacks them.
std::vector<std::uint32_t> StackingOrder(const std::string& display);

// The window the window manager gave the focus, 0 for none.
std::uint32_t ActiveWindow(const std::string& display);

// ICCCM's WM_STATE of a managed window.
enum class ManagedState { Withdrawn = 0, Normal = 1, Iconic = 3 };
ManagedState WindowManagedState(const std::string& display, std::uint32_t window);

// A left click at a point of the screen (physical pixels) through XTest, as if by the user's
// mouse: the window manager sees it as well as the window under the pointer.
void ClickOnScreen(const std::string& display, int x, int y);
// The same with the right button, which opens context menus.
void RightClickOnScreen(const std::string& display, int x, int y);

// Keys pressed through XTest, as if on the user's keyboard: they go to the window that has the X
// server's input focus, whatever the window manager or the program believe. The keys (X keysyms:
// 0xff63 Insert, 0xffe3 Control_L, ...) are pressed in order and released in the reverse order, so
// modifiers come first.
void PressKeysOnScreen(const std::string& display, const std::vector<std::uint32_t>& keysyms);

// Drops files on a window as a file manager does, through the X server by the XDND protocol: a
// window of its own owns the drag, tells `window` (a top-level window that takes drops) the files'
// URIs at a point of the screen (physical pixels), drops them when the window accepts, hands the
// URIs over when asked and waits for the window to finish. Blocks until then: call it from another
// thread than the one of the window's event loop. True when the window accepted and finished the
// drop; false when it refused or did not answer within `seconds`.
bool DropFilesOnScreen(const std::string& display, std::uint32_t window, int x, int y,
                       const std::vector<std::string>& uris, int seconds = 10);

}  // namespace lumora::test
