#!/usr/bin/env bash
# Runs a command with the loopback test server (http_test_server.py) of its own:
# KORVEN_TEST_SERVER names the server's state folder (ports, CA, documents, request log)
# and SSL_CERT_FILE the test CA, which the Linux HTTP client then trusts.
# Usage: with_test_server.sh <command> [args...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
state="$(mktemp -d "${TMPDIR:-/tmp}/korven_http.XXXXXX")"
python3 "$here/http_test_server.py" "$state" </dev/null >"$state/server.out" 2>&1 &
server=$!
cleanup() { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$state"; }
trap cleanup EXIT
for _ in $(seq 1 300); do
  [ -f "$state/ready" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$state/server.out" >&2; exit 1; }
  sleep 0.1
done
[ -f "$state/ready" ] || { echo "test server did not start" >&2; exit 1; }
export KORVEN_TEST_SERVER="$state"
export SSL_CERT_FILE="$state/ca.pem"
# A proxy of the machine must not see loopback requests.
export NO_PROXY="127.0.0.1,localhost" no_proxy="127.0.0.1,localhost"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
"$@"
