#!/usr/bin/env bash
# Builds the Debian package build/orvane4_<version>_amd64.deb (or into $ORVANE4_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVANE4_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" "$@"
cd "$build"
cpack -G DEB -C RelWithDebInfo >/dev/null
ls "$build"/orvane4_*_amd64.deb
