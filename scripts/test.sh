#!/usr/bin/env bash
# Builds everything and runs every test: the engine, file and command-line
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, a bounded
# fuzzing run of the tank file reader, then the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "== sanitizers: core, doc and command-line tests"
cmake -S . -B build-asan -DZELVON_SANITIZE=ON -DZELVON_GUI=OFF -DZELVON_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

echo "== fuzzing the tank file reader"
CXX=clang++ cmake -S . -B build-fuzz -DZELVON_FUZZ=ON -DZELVON_SANITIZE=ON -DZELVON_GUI=OFF \
  -DZELVON_TESTS=OFF -DZELVON_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"$(nproc)" --target fuzz_tank_file
rm -rf build-fuzz/corpus && cp -r fuzz/corpus build-fuzz/corpus
build-fuzz/fuzz/fuzz_tank_file -runs=200000 -max_len=512 -timeout=20 -print_final_stats=1 build-fuzz/corpus

echo "== all tests"
ctest --test-dir build --output-on-failure -j"$(nproc)"
