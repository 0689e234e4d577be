#!/usr/bin/env bash
# Installs what is missing, builds Reelpress with its tests and runs the
# whole suite on a private X server.
set -euo pipefail
cd "$(dirname "$0")"
sets=(build test)
for list in tools/debian-packages/*.txt; do
  name=$(basename "$list" .txt)
  case "$name" in build|test) ;; *) sets+=("$name") ;; esac
done
tools/setup-debian "${sets[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREELPRESS_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
cd build
# The program's windows need a display; ctest and everything it starts get
# one of their own, whatever DISPLAY the caller has.
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure "$@" </dev/null
