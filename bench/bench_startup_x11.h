#pragma once

// Drives a windowed program from outside, through the X server it runs on, so
// the program needs no switch or hook of its own for the benchmark.

#include <sys/types.h>
#include <xcb/xcb.h>

#include <string>
#include <vector>

// An X display for the programs: the one in DISPLAY, or a private Xvfb started
// here (and stopped again) when there is none.
class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

private:
    pid_t m_server = 0;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// One run of a program, from fork to exit.
struct Run {
    double shownIdleSeconds = 0; // start to the first window mapped and idle
    double totalSeconds = 0;     // start to exit, after the close request
    long peakKb = 0;             // the child's maximum resident set
};

// Starts the command (a program and its arguments) with XDG_RUNTIME_DIR set
// to runtimeFolder, waits until its first top-level window is mapped and
// answers two window-manager pings in a row (each answer comes from its event
// loop, after everything queued before it, the first expose and paint
// included), then asks the window to close as a window manager's close button
// does, and waits for the program to end. Throws std::runtime_error when the
// program shows no window, does not answer or does not end in time.
Run runProgram(const XSession& display, const std::vector<std::string>& command,
               const std::string& runtimeFolder);
