#!/usr/bin/env bash
# Installs what is missing, builds, starts the simulated module with a generated log of the last
# 30 days on a free loopback port, and starts the desktop program connected to it in a fresh
# settings folder: press "Auslesen" and today's log appears (choose an earlier "Vom" for more).
# Without a display the same readout runs through orvane4-cli and its summary is printed.
#   scripts/run.sh [DAYS]      length of the generated log in days (default 30)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
bin="${ORVANE4_BUILD_DIR:-$root/build}/bin"
days="${1:-30}"

home="$(mktemp -d "${TMPDIR:-/tmp}/orvane4-home.XXXXXX")"
simlog="$home/swm-sim.log"
sim_pid=""
cleanup() {
    if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
    rm -rf "$home"
}
trap cleanup EXIT INT TERM

# The log ends today, so that the program's default range (today) already finds records.
start="$(date -d "-$((days - 1)) days" +%d.%m.%Y)"
today="$(date +%d.%m.%Y)"
coproc SIM { exec "$bin/swm-sim" --tcp 127.0.0.1:0 --generate "$days" --start "$start" 2>"$simlog"; }
sim_pid=$SIM_PID
port=""
if read -r -t 30 first <&"${SIM[0]}"; then
    case "$first" in PORT\ *) port="${first#PORT }" ;; esac
fi
if [ -z "$port" ]; then
    echo "swm-sim did not start:" >&2
    cat "$simlog" >&2 || true
    exit 1
fi
echo "swm-sim serves $days days ($start to $today) on 127.0.0.1:$port"

# A first start shows no grid column; the demo opens with the usual ones and a few markings.
{
    printf '[Sprache]\r\nSprache=de\r\n'
    printf '[Kommunikation]\r\nIP=127.0.0.1\r\nPort=%s\r\nKomAktiv=tcp\r\n' "$port"
    printf '[Colums]\r\n'
    # Columns chosen so that the default window (1000 pixels wide) needs no horizontal scrolling.
    for n in 1 2 3 4 5 9 12 14 15; do printf '%s=1\r\n' "$n"; done
    printf '[ColumsWidth]\r\n15=260\r\n'
    printf '[RowColors]\r\n'
    for key in Schattenwurf SchattenwurfEnde StopWeaSchattenwurf StartWeaSchattenwurf \
        Sonnenaufgang Sonnenuntergang; do printf '%s=1\r\n' "$key"; done
} >"$home/Config.ini"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "Starting orvane4 (settings in $home). Press \"Auslesen\" to read today's log."
    ORVANE4_HOME="$home" "$bin/orvane4"
else
    echo "No display: reading $start to $today through orvane4-cli instead of the window."
    ORVANE4_HOME="$home" "$bin/orvane4-cli" readout --tcp "127.0.0.1:$port" \
        --from "$start" --to "$today" --jsonl "$home/rows.jsonl"
    echo "First rows:"
    head -n 3 "$home/rows.jsonl"
    echo
    echo "To see the window on a machine without a display, run for example:"
    echo "  xvfb-run -a -s \"-screen 0 1280x800x24\" $root/scripts/run.sh"
fi
