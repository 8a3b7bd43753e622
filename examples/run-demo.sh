#!/usr/bin/env bash
# The main job: until the host program lands, show what the build holds.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "Program folder: build/program"
ls -la build/program
