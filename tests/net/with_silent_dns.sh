#!/usr/bin/env bash
# Runs a command in namespaces of its own (user, network, mount) where the only name
# server, on the loopback address, reads every query and answers none; the command
# finds the name to look up in KORVEN_SILENT_DNS_HOST. The loopback test server runs
# inside too (with_test_server.sh), so the command has both.
# Usage: with_silent_dns.sh <command> [args...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${KORVEN_IN_SILENT_DNS:-}" != 1 ]; then
  # Without user namespaces there is no name server of our own to stand up: skipped (77).
  unshare --user --map-root-user --net --mount true 2>/dev/null || { echo "no user namespaces here" >&2; exit 77; }
  exec unshare --user --map-root-user --net --mount env KORVEN_IN_SILENT_DNS=1 "$0" "$@"
fi
ip link set lo up
work="$(mktemp -d "${TMPDIR:-/tmp}/korven_dns.XXXXXX")"
printf 'nameserver 127.0.0.1\noptions timeout:5 attempts:2\n' >"$work/resolv.conf"
mount --bind "$work/resolv.conf" /etc/resolv.conf
python3 - "$work/ready" <<'PY' &
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 53))
open(sys.argv[1], "w").close()
while True:
    s.recvfrom(4096)  # taken, never answered
PY
dns=$!
trap 'kill "$dns" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do [ -f "$work/ready" ] && break; sleep 0.05; done
export KORVEN_SILENT_DNS_HOST="manifest.silent-dns.test"
"$here/with_test_server.sh" "$@"
