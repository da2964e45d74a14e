// Start-up benchmark: the time from process start until the main window is
// shown and idle and the program has quit again, and the peak memory, of the
// program against a bare Qt program that opens one empty 702 x 425 main
// window (bench_startup_bare), in one run on the same X server.
//
// Both are driven identically from outside, so neither needs a switch or hook
// for it: the driver watches the server for the program's first top-level
// window to be mapped, pings it twice as a window manager does (the answer
// comes from the program's event loop once it has handled everything queued
// before, the first paint included), sends the window manager's close request
// and waits for the process to end; wait4 gives its peak resident memory.
// Runs alternate between the two programs in ABBA order, after one warm-up
// run of each; the medians are compared.
//
// Usage: bench_startup [repetitions]   (default 20 of each; uses DISPLAY, or
// starts a private Xvfb when DISPLAY is unset)

#include "bench/bench_startup_x11.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

template <class T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Series {
    std::vector<double> shownIdle, total;
    std::vector<long> peakKb;

    void add(const Run& run)
    {
        shownIdle.push_back(run.shownIdleSeconds);
        total.push_back(run.totalSeconds);
        peakKb.push_back(run.peakKb);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    try {
        XSession display;
        runProgram(display, TIPOLUX_APP);
        runProgram(display, TIPOLUX_BARE);

        Series program, bare;
        for (int i = 0; i < repetitions; ++i) {
            if (i % 2 == 0) {
                program.add(runProgram(display, TIPOLUX_APP));
                bare.add(runProgram(display, TIPOLUX_BARE));
            } else {
                bare.add(runProgram(display, TIPOLUX_BARE));
                program.add(runProgram(display, TIPOLUX_APP));
            }
        }

        std::printf("%d runs of each, medians\n", repetitions);
        std::printf("%-10s %16s %16s %12s\n", "", "shown+idle (ms)", "start-quit (ms)",
                    "peak (KiB)");
        std::printf("%-10s %16.1f %16.1f %12ld\n", "tipolux", median(program.shownIdle) * 1e3,
                    median(program.total) * 1e3, median(program.peakKb));
        std::printf("%-10s %16.1f %16.1f %12ld\n", "bare Qt", median(bare.shownIdle) * 1e3,
                    median(bare.total) * 1e3, median(bare.peakKb));
        std::printf("time ratio (start to idle, then quit): %.2f\n",
                    median(program.total) / median(bare.total));
        std::printf("time ratio (start to shown and idle):  %.2f\n",
                    median(program.shownIdle) / median(bare.shownIdle));
        std::printf("peak memory ratio:                     %.2f\n",
                    double(median(program.peakKb)) / double(median(bare.peakKb)));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_startup: %s\n", failure.what());
        return 1;
    }
    return 0;
}
