#!/usr/bin/env bash
# Starts a local update server for Orvane 4 on this machine (loopback only) and points the
# program's settings at it, so that the next start of orvane4 finds, verifies and offers the
# new version. Runs until Ctrl+C (or SIGTERM), then removes the server, its account and its
# files, and puts section [UpdateServer] of Config.ini back as it was before (or removes it when
# there was none), so that the program's own update settings work again.
#
#   sudo scripts/update-server.sh [--version 4.1.6.0] [--package FILE.deb] [--home DIR]
#                                 [--ftp-port 2121] [--http-port 8021]
#
# --home    the settings folder whose Config.ini is changed (default: $ORVANE4_HOME, else
#           build/bin beside the program)
# --package the installer to offer (default: a small demo package made here)
#
# What it sets up: a private CA and a server certificate for localhost (openssl), an FTP account
# with a random name and password (useradd), vsftpd with explicit TLS forced on control and data
# connections on port 2121, Python's HTTP server on port 8021 for UpdateServer/Serverinfo.dat,
# and a minisign key pair whose public key the settings trust instead of the maker's.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version="4.1.6.0"
package=""
home="${ORVANE4_HOME:-$root/build/bin}"
ftp_port=2121
http_port=8021
while [ $# -gt 0 ]; do
    case "$1" in
        --version) version="$2"; shift 2 ;;
        --package) package="$(realpath "$2")"; shift 2 ;;
        --home) home="$2"; shift 2 ;;
        --ftp-port) ftp_port="$2"; shift 2 ;;
        --http-port) http_port="$2"; shift 2 ;;
        *) echo "unknown option: $1" >&2; exit 1 ;;
    esac
done
if [ "$(id -u)" -ne 0 ]; then
    echo "The FTP account and vsftpd need root rights: sudo $0 $*" >&2
    exit 1
fi
for tool in vsftpd openssl minisign python3 useradd dpkg-deb; do
    command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || {
        echo "missing: $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d /tmp/orvane4-update-server.XXXXXX)"
chmod 711 "$work"
made_user=""
pids=()
config=""
# Section [UpdateServer] of an INI file ($2) on stdout.
update_section() {
    awk 'BEGIN{inside=0}
        /^[ \t]*\[/ { inside = (tolower($0) ~ /^[ \t]*\[updateserver\][ \t\r]*$/) }
        inside' "$1"
}
# The INI file $1 with its section [UpdateServer] replaced in place by the lines of file $2
# (appended when it had none; left out when $2 is empty), on stdout.
replace_update_section() {
    awk -v with="$2" 'BEGIN{inside=0; done=0}
        function put() { if (!done) { while ((getline line < with) > 0) print line; done=1 } }
        /^[ \t]*\[/ { inside = (tolower($0) ~ /^[ \t]*\[updateserver\][ \t\r]*$/) }
        inside { put(); next }
        { print }
        END { put() }' "$1"
}
# Puts the settings back: the other sections as the program may have changed them meanwhile,
# [UpdateServer] as it was; a Config.ini that did not exist before and holds nothing else goes.
restore_settings() {
    [ -n "$config" ] || return 0
    local next="$work/Config.ini.restored"
    : >"$next"
    [ -e "$config" ] || : >"$config"
    replace_update_section "$config" "$work/UpdateServer.before" >"$next"
    if [ "$had_config" = 0 ] && ! grep -q '[^[:space:]]' "$next"; then
        rm -f "$config"
    else
        local tmp
        tmp="$(mktemp "$config.XXXXXX")"
        cat "$next" >"$tmp"
        chmod "$config_mode" "$tmp"
        chown "$config_owner" "$tmp"
        mv -f "$tmp" "$config"
    fi
    echo "Section [UpdateServer] of $config restored."
}
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$made_user" ] && userdel -f "$made_user" 2>/dev/null || true
    restore_settings || echo "Could not restore $config: put section [UpdateServer] back by hand." >&2
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 0' INT TERM
# Random account of 11 characters each; the pipes read a finite input (no SIGPIPE under pipefail).
user="ov4$(head -c 300 /dev/urandom | LC_ALL=C tr -dc 'a-z0-9' | cut -c1-8)"
password="$(head -c 300 /dev/urandom | LC_ALL=C tr -dc 'A-HJ-NP-Za-km-z2-9' | cut -c1-11)"

mkdir -p "$work/keys" "$work/home/Orvane 4" "$work/www/UpdateServer" "$work/empty"
chmod 755 "$work/home" "$work/home/Orvane 4" "$work/www" "$work/www/UpdateServer" "$work/empty"
cd "$work/keys"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout ca.key -out ca.crt \
    -days 30 -subj "/CN=Orvane 4 local update CA" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout server.key \
    -out server.csr -subj "/CN=localhost" 2>/dev/null
printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >server.ext
openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -set_serial "$RANDOM$RANDOM" \
    -days 30 -extfile server.ext -out server.crt 2>/dev/null
cp ca.crt "$work/ca.crt" && chmod 644 "$work/ca.crt" && chmod 700 "$work/keys"
minisign -G -W -f -p local.pub -s local.key >/dev/null

installer="orvane4_${version}_amd64.deb"
if [ -z "$package" ]; then
    # A demo package that installs only a note, so that accepting the offer is harmless.
    pkg="$work/pkg"
    mkdir -p "$pkg/DEBIAN" "$pkg/usr/share/doc/orvane4-update-demo"
    printf 'Package: orvane4-update-demo\nVersion: %s\nArchitecture: all\nMaintainer: Orvane <info@orvane.de>\nDescription: Orvane 4 update demo\n This package was offered by a local update server.\n' \
        "$version" >"$pkg/DEBIAN/control"
    echo "Installed by the Orvane 4 update check from a local update server." \
        >"$pkg/usr/share/doc/orvane4-update-demo/README"
    dpkg-deb --root-owner-group --build "$pkg" "$work/home/Orvane 4/$installer" >/dev/null
else
    cp "$package" "$work/home/Orvane 4/$installer"
fi
minisign -S -s local.key -m "$work/home/Orvane 4/$installer" >/dev/null
cat >"$work/home/Orvane 4/UpdateInfos.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Updates>
  <Orvane4>
    <Version>$version</Version>
    <Pfad>Orvane 4/$installer</Pfad>
  </Orvane4>
</Updates>
XML
chmod 644 "$work/home/Orvane 4/"*
printf 'localhost:%s' "$ftp_port" >"$work/www/UpdateServer/Serverinfo.dat"

useradd -M -d "$work/home" -s /bin/sh -c "Orvane 4 local update server" "$user"
made_user="$user"
echo "$user:$password" | chpasswd

cat >"$work/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$ftp_port
background=NO
anonymous_enable=NO
local_enable=YES
write_enable=NO
chroot_local_user=YES
allow_writeable_chroot=YES
pam_service_name=vsftpd
secure_chroot_dir=$work/empty
ssl_enable=YES
allow_anon_ssl=NO
force_local_logins_ssl=YES
force_local_data_ssl=YES
ssl_tlsv1=YES
ssl_sslv2=NO
ssl_sslv3=NO
ssl_ciphers=HIGH
rsa_cert_file=$work/keys/server.crt
rsa_private_key_file=$work/keys/server.key
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
xferlog_enable=NO
userlist_enable=NO
CONF
# vsftpd reports configuration errors on its standard input.
/usr/sbin/vsftpd "$work/vsftpd.conf" 0<>"$work/vsftpd.errors" &
pids+=($!)
python3 -m http.server "$http_port" --bind 127.0.0.1 --directory "$work/www" >/dev/null 2>&1 &
pids+=($!)
sleep 1
for pid in "${pids[@]}"; do
    kill -0 "$pid" 2>/dev/null || { echo "a server did not start:" >&2; cat "$work/vsftpd.errors" >&2; exit 1; }
done

# The settings: the stored server is left unreachable so that the look-up shows its part too.
mkdir -p "$home"
had_config=0
config_mode=600
config_owner="${SUDO_USER:-$(id -un)}"
if [ -e "$home/Config.ini" ]; then
    had_config=1
    config_mode="$(stat -c %a "$home/Config.ini")"
    config_owner="$(stat -c %u:%g "$home/Config.ini")"
    update_section "$home/Config.ini" >"$work/UpdateServer.before"
else
    : >"$work/UpdateServer.before"
fi
config="$home/Config.ini"
touch "$config"
chmod 600 "$config"
{
    printf '[UpdateServer]\r\nServerAdresse=127.0.0.1\r\nServerPort=21\r\n'
    printf 'LookupUrl=http://127.0.0.1:%s\r\n' "$http_port"
    printf 'Benutzer=%s\r\nPasswort=%s\r\n' "$user" "$password"
    printf 'CaDatei=%s\r\n' "$work/ca.crt"
    printf 'Signaturschluessel=%s\r\n' "$(sed -n 2p local.pub)"
} >"$work/UpdateServer.local"
replace_update_section "$config" "$work/UpdateServer.local" >"$config.new"
cat "$config.new" >"$config" && rm -f "$config.new"
[ -n "${SUDO_USER:-}" ] && chown "$SUDO_USER" "$config"

echo "Local update server for Orvane $version:"
echo "  FTPS (explicit TLS)  localhost:$ftp_port    look-up  http://127.0.0.1:$http_port/UpdateServer/Serverinfo.dat"
echo "  settings written to  $config"
echo "Start the program (build/bin/orvane4) or: build/bin/orvane4-cli update-check"
echo "Ctrl+C stops the server, removes its account and files and restores [UpdateServer]"
echo "(close Orvane 4 first: a program still open writes its settings when it closes)."
wait
