#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder (build-fuzz), runs each
# for a bounded time and fails when one of them finds anything.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${FUZZ_SECONDS:-30}
build="$root/build-fuzz"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzzing skipped: clang++ is not installed"
    exit 0
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DTIPOLUX_FUZZ=ON -DTIPOLUX_SANITIZE=ON -DBUILD_TESTING=OFF -DTIPOLUX_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_arquivodados

# Seeds: an empty file and one a little longer than a record holding every
# byte value, so the run starts from both sides of the size checks.
corpus="$build/corpus/arquivodados"
mkdir -p "$corpus" "$build/artifacts"
: >"$corpus/vazio"
for _ in 1 2 3 4 5; do
    for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done
done >"$corpus/todos-os-bytes"

# Every input is written to a file first; a memory file system keeps that cheap.
if [[ -d /dev/shm && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi
"$build/tests/fuzz/fuzz_arquivodados" "$corpus" -max_total_time="$seconds" -max_len=2048 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1
echo "fuzzing passed: fuzz_arquivodados found nothing in ${seconds}s"
