#pragma once

// Drives a windowed program from outside, through the X server it runs on, so
// the program needs no switch or hook of its own for the benchmark.

#include <sys/types.h>
#include <xcb/xcb.h>

#include <functional>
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
    double shownIdleSeconds = 0;               // start to the first window mapped and idle
    double totalSeconds = 0;                   // start to exit, after the close request
    long peakKb = 0;                           // the child's maximum resident set
    double longestPingSeconds = 0;             // the slowest answer to a ping once mapped
    double closeSeconds = 0;                   // the close request to exit
    double longestPingWhileWorkingSeconds = 0; // the slowest answer during `whileShown`
};

// Starts the command (a program and its arguments, in this process's
// environment), waits until its first top-level window is mapped and answers
// two window-manager pings in a row (each answer comes from its event loop,
// after everything queued before it, the first expose and paint included),
// then asks the window to close as a window manager's close button does, and
// waits for the program to end. Throws std::runtime_error when the program
// shows no window, does not answer or does not end in time.
//
// Once the window is mapped it is pinged without a pause (the slowest answer
// says how long its event loop was held up at most); with `ready`, it counts
// as shown only when `ready(pid)` has held before two pings in a row were
// answered. `closeAfterSeconds` > 0 sends the close request that long after
// the start instead, ready or not. `whileShown`, when given, runs on a thread
// of its own once the program counts as shown, while the window is pinged on;
// the close request goes `settleSeconds` after it returned.
Run runProgram(const XSession& display, const std::vector<std::string>& command,
               const std::function<bool(pid_t)>& ready = {}, double closeAfterSeconds = 0,
               const std::function<void()>& whileShown = {}, double settleSeconds = 0);
