#!/usr/bin/env bash
# Checks the Debian package as a user would meet it: builds it, runs lintian (no error, no
# warning), debootstraps a fresh minimal Debian 12 root into a scratch folder, installs the
# .deb there with apt (so that Depends must be complete; recommended packages are left out)
# and runs the three programs' --version in it. Needs root (debootstrap, chroot) and the
# Debian mirror; run it before a release, not with every test run.
#   scripts/check-package.sh [--mirror URL] [--keep]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVANE4_BUILD_DIR:-$root/build}"
mirror="http://deb.debian.org/debian"
keep=0
while [[ $# -gt 0 ]]; do
    case $1 in
        --mirror) mirror=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        *) echo "usage: scripts/check-package.sh [--mirror URL] [--keep]" >&2; exit 1 ;;
    esac
done
if [[ $EUID -ne 0 ]]; then
    exec sudo --preserve-env=ORVANE4_BUILD_DIR "$0" --mirror "$mirror" $([[ $keep == 1 ]] && echo --keep)
fi
step() { printf '\n== %s\n' "$*"; }

step "Building the package"
"$root/scripts/package.sh"
version=$(sed -n 's/^project(Orvane4 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
deb="$build/orvane4_${version}_amd64.deb"
[[ -f $deb ]] || { echo "no package $deb" >&2; exit 2; }

step "lintian $(basename "$deb")"
# Information tags are shown (each one is explained in packaging/lintian-overrides or below);
# any error or warning fails the check.
lintian --display-info --fail-on error,warning "$deb"
echo "lintian: no error, no warning"

step "Mirror $mirror"
if ! curl -fsS --max-time 20 -o /dev/null "$mirror/dists/bookworm/Release"; then
    echo "The Debian mirror $mirror cannot be reached (network refused or offline):" >&2
    echo "the package was built and lintian passed, the install into a fresh root was NOT checked." >&2
    exit 3
fi

scratch=$(mktemp -d /var/tmp/orvane4-check.XXXXXX)
chroot_dir="$scratch/root"
cleanup() {
    for mount in proc dev/pts dev; do
        mountpoint -q "$chroot_dir/$mount" && umount -l "$chroot_dir/$mount"
    done
    if [[ $keep == 1 ]]; then echo "kept $chroot_dir"; else rm -rf "$scratch"; fi
}
trap cleanup EXIT

step "debootstrap bookworm (minbase) into $chroot_dir"
# Downloaded packages are kept between runs; the root itself is always new.
mkdir -p "$build/debootstrap-cache"
debootstrap --variant=minbase --cache-dir="$build/debootstrap-cache" bookworm "$chroot_dir" \
    "$mirror" >"$scratch/debootstrap.log" 2>&1 || { tail -20 "$scratch/debootstrap.log" >&2; exit 4; }
mount -t proc proc "$chroot_dir/proc"
mount --bind /dev "$chroot_dir/dev"
cp "$deb" "$chroot_dir/tmp/"

step "apt install ./$(basename "$deb") (without recommended packages)"
in_root() { chroot "$chroot_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
in_root apt-get update -q
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "/tmp/$(basename "$deb")"

step "The programs in the fresh root"
failed=0
for program in orvane4 orvane4-cli swm-sim; do
    answer=$(in_root "$program" --version 2>&1) || true
    if [[ $answer == "$program $version" ]]; then
        echo "$program --version: $answer"
    else
        echo "$program --version FAILED: $answer" >&2
        failed=1
    fi
done
# The command-line program does real work there too: a log from the simulator, read out over
# TCP and turned into a PDF report (Qt's offscreen platform, the report font).
if in_root sh -c 'cd /tmp && { swm-sim --tcp 0 --generate 3 >sim.out 2>/dev/null & echo $! >sim.pid; } &&
        for i in $(seq 50); do grep -q "^PORT" sim.out && break; sleep 0.2; done &&
        port=$(sed -n "s/^PORT //p" sim.out) &&
        orvane4-cli readout --tcp "127.0.0.1:$port" --from 01.01.2021 --to 03.01.2021 \
            --out log.ov4 >/dev/null &&
        orvane4-cli export log.ov4 --pdf log.pdf && test -s log.pdf'; then
    echo "readout from swm-sim and a PDF report: fine"
else
    echo "readout or PDF report FAILED in the fresh root" >&2
    failed=1
fi
# The simulator runs until it is stopped; the chroot shares the process ids of this machine.
[[ -s $chroot_dir/tmp/sim.pid ]] && kill "$(cat "$chroot_dir/tmp/sim.pid")" 2>/dev/null || true
[[ $failed == 0 ]] || exit 5
step "Package check passed"
