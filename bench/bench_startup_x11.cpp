#include "bench/bench_startup_x11.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// Long enough for a board reading a slow folder.
constexpr auto kPatience = std::chrono::seconds(120);

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Xvfb picks a free display number and writes it to the given descriptor once
// it accepts clients.
pid_t startXvfb()
{
    int ready[2];
    if (pipe(ready) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t server = fork();
    if (server == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char number[16] = {};
    ssize_t got = 0;
    for (ssize_t n; got < ssize_t(sizeof number) - 1 &&
                    (n = read(ready[0], number + got, sizeof number - 1 - got)) > 0;) {
        got += n;
        if (std::memchr(number, '\n', got))
            break;
    }
    close(ready[0]);
    if (got <= 0)
        throw std::runtime_error("Xvfb did not start");
    std::string display = ":";
    display.append(number, std::strcspn(number, "\n"));
    setenv("DISPLAY", display.c_str(), 1);
    return server;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr), &free);
    if (!reply)
        throw std::runtime_error(std::string("no atom ") + name);
    return reply->atom;
}

pid_t windowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmPid)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        &free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return pid_t(*static_cast<const uint32_t*>(xcb_get_property_value(reply.get())));
}

void sendProtocol(xcb_connection_t* c, xcb_window_t window, xcb_atom_t protocols,
                  xcb_atom_t message)
{
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = message;
    event.data.data32[1] = XCB_CURRENT_TIME;
    event.data.data32[2] = window;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

pid_t spawn(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0)
        throw std::runtime_error("fork failed");
    return child;
}

} // namespace

XSession::XSession()
{
    if (!std::getenv("DISPLAY"))
        m_server = startXvfb();
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        throw std::runtime_error("cannot connect to the X display");
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Top-level windows are the root's children, so their mapping arrives as
    // substructure notification; Qt sends ping answers to the root with the
    // structure-notify mask.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

XSession::~XSession()
{
    xcb_disconnect(m_connection);
    if (m_server > 0) {
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
    }
}

Run runProgram(const XSession& display, const std::vector<std::string>& argv,
               const std::function<bool(pid_t)>& ready, double closeAfterSeconds,
               const std::function<void()>& whileShown, double settleSeconds)
{
    const std::string& path = argv.front();
    xcb_connection_t* c = display.connection();
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(c, "_NET_WM_PING");
    const xcb_atom_t deleteWindow = atom(c, "WM_DELETE_WINDOW");
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");

    Run run;
    const Clock::time_point start = Clock::now();
    const pid_t child = spawn(argv);
    xcb_window_t window = 0;
    Clock::time_point pingSent;
    bool readyBeforePing = false;
    int answersWhenReady = 0;
    const auto sendPing = [&] {
        readyBeforePing = !ready || ready(child);
        pingSent = Clock::now();
        sendProtocol(c, window, protocols, ping);
    };
    std::thread work;
    std::atomic_bool workDone{false};
    Clock::time_point settled;
    bool shown = false;
    const auto working = [&] {
        if (!whileShown || !shown)
            return false;
        if (workDone && work.joinable()) {
            work.join();
            settled = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(settleSeconds));
        }
        return !workDone || Clock::now() < settled;
    };
    while (answersWhenReady < 2 || working()) {
        if (closeAfterSeconds > 0 && window && secondsSince(start) >= closeAfterSeconds)
            break;
        if (Clock::now() - start > kPatience || waitpid(child, nullptr, WNOHANG) == child) {
            if (work.joinable())
                work.join();
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            throw std::runtime_error(path + ": no window answered");
        }
        pollfd readable = {xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&readable, 1, 5);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && !window) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect && windowPid(c, map->window, netWmPid) == child) {
                    window = map->window;
                    sendPing();
                }
            } else if (type == XCB_CLIENT_MESSAGE && window) {
                auto* answer = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (answer->type == protocols && answer->data.data32[0] == ping &&
                    answer->data.data32[2] == window) {
                    if (shown)
                        run.longestPingWhileWorkingSeconds =
                            std::max(run.longestPingWhileWorkingSeconds, secondsSince(pingSent));
                    else
                        run.longestPingSeconds =
                            std::max(run.longestPingSeconds, secondsSince(pingSent));
                    answersWhenReady = readyBeforePing ? answersWhenReady + 1 : 0;
                    if (answersWhenReady >= 2 && whileShown && !shown) {
                        shown = true;
                        run.shownIdleSeconds = secondsSince(start);
                        work = std::thread([&] {
                            whileShown();
                            workDone = true;
                        });
                    }
                    if (answersWhenReady < 2 || working())
                        sendPing();
                }
            }
            free(event);
        }
    }
    if (work.joinable())
        work.join();
    if (!shown)
        run.shownIdleSeconds = secondsSince(start);
    const Clock::time_point closing = Clock::now();
    sendProtocol(c, window, protocols, deleteWindow);

    int status = 0;
    rusage usage = {};
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() - start > kPatience) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            throw std::runtime_error(path + ": did not end after the close request");
        }
        usleep(200);
    }
    run.totalSeconds = secondsSince(start);
    run.closeSeconds = secondsSince(closing);
    run.peakKb = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(path + ": ended with a failure");
    return run;
}
