#!/usr/bin/env bash
# Builds the libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer and runs one.
#   scripts/fuzz.sh                 build only
#   scripts/fuzz.sh NAME [SECONDS]  build, then run fuzz_NAME for SECONDS (default 600)
# Crashing inputs are kept in fuzz/corpus/NAME-crashes; the corpus grows in fuzz/corpus/NAME.
# Inputs may be up to FUZZ_MAX_LEN bytes (default 65536: a real log line can pass 4 KB).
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
    cmake --build "$build" --parallel "$(nproc)"
    exit 0
fi
name="$1"; seconds="${2:-600}"
cmake --build "$build" --target "fuzz_$name" --parallel "$(nproc)"
mkdir -p "$root/fuzz/corpus/$name" "$root/fuzz/corpus/$name-crashes"
"$build/bin/fuzz_$name" -max_total_time="$seconds" -max_len="${FUZZ_MAX_LEN:-65536}" \
    -artifact_prefix="$root/fuzz/corpus/$name-crashes/" \
    "$root/fuzz/corpus/$name"
