#include "tools/quadro/DetachedStart.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Between fork and exec only async-signal-safe calls are allowed: the
// program shares its threads' locks with the child, so everything the child
// needs is made before the fork.
[[noreturn]] void report(int pipeEnd, int error)
{
    while (::write(pipeEnd, &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

} // namespace

int startDetached(const QByteArray& program, const QList<QByteArray>& arguments)
{
    std::vector<char*> argv;
    QByteArray name = program;
    argv.push_back(name.data());
    QList<QByteArray> copies = arguments;
    for (QByteArray& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The grandchild writes its exec failure here; the pipe closes by itself
    // on a successful exec.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return error;
    }
    if (child == 0) {
        ::close(fds[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0)
            report(fds[1], errno);
        if (grandchild == 0) {
            ::execve(argv[0], argv.data(), environ);
            report(fds[1], errno);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = ::read(fds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    return n == ssize_t(sizeof error) ? error : 0;
}
