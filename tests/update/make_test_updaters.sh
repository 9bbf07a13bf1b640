#!/usr/bin/env bash
# Makes the signed and unsigned copies of the test updater the launch tests use.
# Usage: make_test_updaters.sh <test updater program> <out dir> <windows|linux>
#  windows: <name>.exe Authenticode-signed with each certificate of make_test_certificates.py
#           (good.exe is the publisher's; keys/<name>.sha256 is each signer's pin),
#           stranger.exe (= samename.exe), unsigned.exe, tampered.exe (good.exe with one byte changed)
#  linux:   good + good.sig (Ed25519 over its bytes), stranger.sig (another key's
#           signature), pubkey.hex (the key the tests trust)
set -euo pipefail
program="$1" out="$2" target="$3"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$out"
mkdir -p "$out/keys"
k="$out/keys"
if [ "$target" = windows ]; then
  python3 "$here/make_test_certificates.py" "$k"
  for who in good samename noeku expired selfsigned cnnul oonly; do
    osslsigncode sign -certs "$k/$who.pem" -key "$k/$who.key" -n "Korven Updater" \
      -in "$program" -out "$out/$who.exe" >/dev/null
  done
  cp "$out/samename.exe" "$out/stranger.exe"
  cp "$program" "$out/unsigned.exe"
  cp "$out/good.exe" "$out/tampered.exe"
  # One byte of the DOS stub text, which the signature's digest covers.
  printf 'X' | dd of="$out/tampered.exe" bs=1 seek=80 conv=notrunc status=none
else
  cp "$program" "$out/good"
  chmod 755 "$out/good"
  for who in good stranger; do
    openssl genpkey -algorithm ed25519 -out "$k/$who.key" 2>/dev/null
  done
  openssl pkeyutl -sign -rawin -inkey "$k/good.key" -in "$out/good" -out "$out/good.sig"
  openssl pkeyutl -sign -rawin -inkey "$k/stranger.key" -in "$out/good" -out "$out/stranger.sig"
  openssl pkey -in "$k/good.key" -pubout -outform DER 2>/dev/null | tail -c 32 | od -An -tx1 | tr -d ' \n' \
    > "$out/pubkey.hex"
fi
