#!/usr/bin/env bash
# Builds the libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer and runs one.
#   scripts/fuzz.sh                 build only
#   scripts/fuzz.sh NAME [SECONDS]  build, then run fuzz_NAME for SECONDS (default 600)
# The seeds in fuzz/corpus/NAME start the run; what the run finds grows in
# fuzz-build/corpus/NAME (kept between runs, not in the repository) and crashing inputs land in
# fuzz-build/crashes/NAME. Inputs may be up to FUZZ_MAX_LEN bytes (default 65536: a real log
# line can pass 4 KB). Run it under `nice -n 19` on a shared machine.
set -euo pipefail
if ! ls "$(clang -print-resource-dir 2>/dev/null)"/lib/linux/libclang_rt.fuzzer-*.a >/dev/null 2>&1; then
    echo "fuzz.sh: clang's libFuzzer runtime is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/fuzz-build"
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANE4_BUILD_FUZZ=ON -DORVANE4_BUILD_TESTS=OFF -DORVANE4_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
if [ $# -eq 0 ]; then
    targets=()
    for src in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
    cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
    exit 0
fi
name="$1"; seconds="${2:-600}"
cmake --build "$build" --target "fuzz_$name" --parallel "$(nproc)"
corpus="$build/corpus/$name"
crashes="$build/crashes/$name"
mkdir -p "$corpus" "$crashes" "$root/fuzz/corpus/$name"
"$build/bin/fuzz_$name" -max_total_time="$seconds" -max_len="${FUZZ_MAX_LEN:-65536}" \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "$root/fuzz/corpus/$name"
