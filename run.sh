#!/usr/bin/env bash
# Installs what is missing, builds Reelpress and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup-debian build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target reelpress -j"$(nproc)"
exec build/reelpress
