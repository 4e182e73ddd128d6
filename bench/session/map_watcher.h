// Tells when a top-level window of a given size is mapped, through an X connection of its own
// (MapNotify on the root window), so that the benchmarks see a window appear without polling.
#pragma once

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <string>

#include "tests/e2e/program_session.h"

namespace bench {

class MapWatcher {
 public:
  explicit MapWatcher(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (display_ == nullptr) throw e2e::HarnessError("no X connection to " + display);
    // A window that is gone before its size is asked for is no error here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~MapWatcher() { XCloseDisplay(display_); }
  MapWatcher(const MapWatcher&) = delete;
  MapWatcher& operator=(const MapWatcher&) = delete;

  // Forgets the maps seen so far.
  void Drain() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

  // The moment the map of such a window reached this connection.
  std::chrono::steady_clock::time_point WaitForMap(int width, int height,
                                                   std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != MapNotify) continue;
        const auto seen = std::chrono::steady_clock::now();
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, event.xmap.window, &attributes) != 0 &&
            attributes.width == width && attributes.height == height) {
          return seen;
        }
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) throw e2e::HarnessError("no window mapped in time");
      pollfd readable{ConnectionNumber(display_), POLLIN, 0};
      poll(&readable, 1, static_cast<int>(left.count()));
    }
  }

 private:
  Display* display_;
};

}  // namespace bench
