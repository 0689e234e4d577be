#!/usr/bin/env bash
# Installs what is missing, builds Reelpress and starts it, passing on its
# arguments. A second run finds everything in place and starts at once.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
tools/setup-debian build
# Configured once; later builds re-run only what changed.
if [ ! -f build/Makefile ]; then
  # Of what CMake says, only whether the test suite is built is news.
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo | { grep '^-- Test suite' || true; }
fi
# The manual page too, read in place with  man build/packaging/reelpress.1
cmake --build build --target reelpress reelpress_docs -j"$(nproc)"
# File names given relative to the folder it was started in stay so.
program=$PWD/build/reelpress
cd "$caller"
exec "$program" "$@"
