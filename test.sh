#!/usr/bin/env bash
# Set up, build everything and run the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh default
ctest --preset default -j "$(nproc)"
