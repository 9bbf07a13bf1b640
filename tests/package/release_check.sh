#!/usr/bin/env bash
# The release as a user gets it. Clones the current commit twice into different folders,
# runs scripts/package in each (signed with a throw-away certificate and keys made here,
# at different times, zones and permission masks), and checks that:
#  - both give byte-identical archives, whose members have fixed times and owners;
#  - no file in them names a build folder, the user, the machine or the build's date;
#  - the DLL's Authenticode signature verifies (osslsigncode) and the Linux binaries' .sig
#    files verify with the plug-in's own check, and a changed byte fails both;
#  - without keys the package is unsigned and says so;
#  - the packaged (stripped, signed) binaries pass korven-validate: the .so natively, the
#    DLL under Wine when a Windows build tree with its prefix is given;
#  - unpacked into a fresh HOME and installed as README.txt says, Ardour's scanner finds
#    the plug-in, lv2ls finds the LV2 bundle and korven-render lists it; `cmake --install`
#    and the uninstall target put the plug-in in ~/.vst (or $VST_PATH's first folder) and
#    the bundle in ~/.lv2 (or $LV2_PATH's first folder), and remove exactly that.
# Usage: release_check.sh <Linux build tree> [jobs] [Windows build tree]
#   the Linux tree gives package_signature_check and korven-validate; the Windows one
#   korven-validate.exe and the Wine prefix it runs in.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
linux_build="$(realpath "$1")"
verifier="$linux_build/package_signature_check"
jobs="${2:-$(nproc)}"
windows_build=""
[ -z "${3:-}" ] || windows_build="$(realpath "$3")"
[ -x "$verifier" ] && [ -x "$linux_build/korven-validate" ] || { echo "FAIL: build $linux_build first"; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/korven-release-check.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# The packages are built from the commit, as from a fresh clone.
commit="$(git -C "$root" rev-parse HEAD 2>/dev/null)" || { echo "skip: $root is not a git checkout"; exit 77; }
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
  echo "note: uncommitted changes are not in the packages checked here (commit $commit)"
first="$work/first-tree-Xq7Rt"
second="$work/second-tree-Mw3Lp"
for tree in "$first" "$second"; do
  git clone -q --no-checkout "$root" "$tree"
  git -C "$tree" checkout -q --detach "$commit"
done

keys="$work/keys"
mkdir -p "$keys"
openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -keyout "$keys/authenticode.key" \
  -out "$keys/authenticode.pem" -subj "/CN=Korven Audio LLC" \
  -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=critical,digitalSignature" >/dev/null 2>&1
openssl genpkey -algorithm ed25519 -out "$keys/ed25519.key" 2>/dev/null
pubkey="$(openssl pkey -in "$keys/ed25519.key" -pubout -outform DER 2>/dev/null | tail -c 32 | od -An -tx1 | tr -d ' \n')"
signing=(KORVEN_AUTHENTICODE_CERT="$keys/authenticode.pem" KORVEN_AUTHENTICODE_KEY="$keys/authenticode.key"
         KORVEN_ED25519_KEY="$keys/ed25519.key")

# Each build under a home, zone and mask of its own; the second one starts later.
mkdir -p "$work/home-first-Kd9Vb" "$work/home-second-Tz4Hn"
(umask 022; env "${signing[@]}" HOME="$work/home-first-Kd9Vb" TZ=UTC "$first/scripts/package" --jobs "$jobs") \
  > "$work/first.log" 2>&1 || { cat "$work/first.log"; echo "FAIL: the first package build"; exit 1; }
(umask 077; env "${signing[@]}" HOME="$work/home-second-Tz4Hn" TZ=Pacific/Auckland LANG=de_DE.UTF-8 \
  "$second/scripts/package" --jobs "$jobs") \
  > "$work/second.log" 2>&1 || { cat "$work/second.log"; echo "FAIL: the second package build"; exit 1; }

version="$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
tarball="KorvenTransientShaper-$version-linux-x86_64.tar.gz"
zipfile="KorvenTransientShaper-$version-windows-x64.zip"
for name in "$tarball" "$zipfile" SHA256SUMS; do
  [ -f "$first/dist/$name" ] || fail "dist/$name was not written"
done
if diff <(cd "$first/dist" && ls -A) <(cd "$second/dist" && ls -A) >/dev/null &&
   diff -r "$first/dist" "$second/dist" >/dev/null; then
  ok "two builds in different folders at different times give the same archives"
else
  fail "the two builds differ: $(diff -r "$first/dist" "$second/dist" 2>&1 | head -3)"
fi
(cd "$first/dist" && sha256sum --quiet -c SHA256SUMS) && ok "dist/SHA256SUMS matches" || fail "dist/SHA256SUMS"

# Archive members: fixed time (the commit's), owner root, sorted.
epoch="$(git -C "$root" log -1 --format=%ct "$commit")"
python3 - "$first/dist/$tarball" "$first/dist/$zipfile" "$epoch" <<'PY' && ok "archive members have the commit's time and no owner" || fail "archive member times or owners"
import sys, tarfile, time, zipfile
tar_path, zip_path, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
bad = []
with tarfile.open(tar_path) as t:
    members = t.getmembers()
    names = [m.name for m in members]
    if names != sorted(names): bad.append("tar members not sorted")
    for m in members:
        if m.mtime != epoch or m.uid or m.gid or m.uname not in ("", "root") or m.gname not in ("", "root"):
            bad.append(f"tar {m.name}: {m.mtime} {m.uid}:{m.gid} {m.uname}:{m.gname}")
stamp = time.gmtime(max(epoch, 315532800))
want = stamp[:5] + (stamp[5] - stamp[5] % 2,)
with zipfile.ZipFile(zip_path) as z:
    infos = z.infolist()
    names = [i.filename for i in infos]
    if names != sorted(names): bad.append("zip members not sorted")
    for i in infos:
        if i.date_time != want: bad.append(f"zip {i.filename}: {i.date_time}")
if bad:
    print("\n".join(bad))
sys.exit(1 if bad else 0)
PY

unpacked="$work/unpacked"
mkdir -p "$unpacked"
tar -xzf "$first/dist/$tarball" -C "$unpacked"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$first/dist/$zipfile" "$unpacked"
linux="$unpacked/KorvenTransientShaper-$version-linux-x86_64"
windows="$unpacked/KorvenTransientShaper-$version-windows-x64"
lv2_uri="https://korvenaudio.example/lv2/KorvenTransientShaper"
bundle_files=(KorvenTransientShaper.lv2/manifest.ttl KorvenTransientShaper.lv2/KorvenTransientShaper.ttl
              KorvenTransientShaper.lv2/KorvenTransientShaper_ui.ttl KorvenTransientShaper.lv2/presets.ttl KorvenTransientShaper.lv2/KorvenTransientShaper_lv2.so
              KorvenTransientShaper.lv2/KorvenTransientShaper_lv2.so.sig)
for f in KorvenTransientShaper.so KorvenTransientShaper.so.sig korven-render korven-render.sig "${bundle_files[@]}" \
         README.txt LICENSE CHANGELOG.md SHA256SUMS; do
  [ -f "$linux/$f" ] || fail "the Linux archive has no $f"
done
for f in KorvenTransientShaper.dll README.txt LICENSE CHANGELOG.md SHA256SUMS; do
  [ -f "$windows/$f" ] || fail "the Windows archive has no $f"
done
for dir in "$linux" "$windows"; do
  (cd "$dir" && sha256sum --quiet -c SHA256SUMS) && ok "$(basename "$dir")/SHA256SUMS matches" || fail "$(basename "$dir")/SHA256SUMS"
done
grep -q "MIT License" "$linux/LICENSE" && grep -q "Korven Audio LLC" "$linux/LICENSE" || fail "LICENSE is not the MIT licence of Korven Audio LLC"

# Nothing of the build machine inside any file.
leaks=(-e "$work" -e "$root" -e "first-tree-Xq7Rt" -e "second-tree-Mw3Lp" -e "home-first-Kd9Vb" -e "home-second-Tz4Hn"
       -e "$(date -u +%Y-%m-%d)" -e "$(date -u '+%b %e %Y')" -e "$(date -u +%Y%m%d)")
user="$(id -un)"
host="$(hostname)"
leaked=0
while IFS= read -r -d '' f; do
  if strings -a "$f" | grep -F "${leaks[@]}" >/dev/null ||
     strings -a "$f" | grep -w -F -e "$user" >/dev/null ||
     { [ ${#host} -ge 4 ] && strings -a "$f" | grep -w -F -e "$host" >/dev/null; }; then
    fail "$(basename "$f") names the build machine: $(strings -a "$f" | grep -F "${leaks[@]}" -e "$user" | head -2)"
    leaked=1
  fi
done < <(find "$unpacked" -type f -print0)
[ $leaked -eq 0 ] && ok "no file names a build folder, the user ($user), the machine or the date"
# Not text, so strings cannot see it: the PE header's link time must be zero.
pe_time="$(TZ=UTC x86_64-w64-mingw32-objdump -p "$windows/KorvenTransientShaper.dll" | sed -n 's/^Time\/Date[[:space:]]*//p' | head -n 1)"
[ "$pe_time" = "Thu Jan  1 00:00:00 1970" ] && ok "the DLL's header carries no link time" ||
  fail "the DLL's header carries the link time $pe_time"

# Signatures: they verify, and one changed byte makes them fail.
verify_out="$(osslsigncode verify -CAfile "$keys/authenticode.pem" -in "$windows/KorvenTransientShaper.dll" 2>&1)" &&
  echo "$verify_out" | grep -q "Korven Audio LLC" && ok "the DLL's Authenticode signature verifies" ||
  fail "the DLL's Authenticode signature: $verify_out"
cp "$windows/KorvenTransientShaper.dll" "$work/tampered.dll"
printf 'X' | dd of="$work/tampered.dll" bs=1 seek=80 conv=notrunc status=none
osslsigncode verify -CAfile "$keys/authenticode.pem" -in "$work/tampered.dll" >/dev/null 2>&1 &&
  fail "a DLL with a changed byte still verifies" || ok "a DLL with a changed byte fails verification"
lv2_modules=()
for module in "$linux"/KorvenTransientShaper.lv2/*.so; do lv2_modules+=("KorvenTransientShaper.lv2/$(basename "$module")"); done
for binary in KorvenTransientShaper.so korven-render "${lv2_modules[@]}"; do
  "$verifier" "$linux/$binary" "$pubkey" >/dev/null && ok "$binary.sig verifies" || fail "$binary.sig does not verify"
  tampered="$work/tampered-$(basename "$binary")"
  cp "$linux/$binary" "$tampered" && cp "$linux/$binary.sig" "$tampered.sig"
  size="$(stat -c %s "$tampered")"
  printf '\001' | dd of="$tampered" bs=1 seek=$((size / 2)) conv=notrunc status=none
  "$verifier" "$tampered" "$pubkey" >/dev/null && fail "$binary with a changed byte still verifies" ||
    ok "$binary with a changed byte fails verification"
done
grep -q "NOT signed" "$linux/README.txt" "$windows/README.txt" && fail "README.txt of a signed build says it is unsigned"

# The binaries as shipped still do what the tested ones do.
"$linux_build/korven-validate" "$linux/KorvenTransientShaper.so" > "$work/validate-linux.log" 2>&1 &&
  ok "the packaged .so passes korven-validate" || { tail -20 "$work/validate-linux.log"; fail "korven-validate on the packaged .so"; }
if [ -n "$windows_build" ]; then
  (cd "$windows" && "$root/scripts/wine-run" "$windows_build/wineprefix" "$windows_build/korven-validate.exe" \
     KorvenTransientShaper.dll) > "$work/validate-windows.log" 2>&1 &&
    ok "the packaged, signed DLL passes korven-validate under Wine" ||
    { tail -20 "$work/validate-windows.log"; fail "korven-validate on the packaged DLL under Wine"; }
fi

# Without keys: unsigned, and it says so.
unsigned_log="$(cd "$second" && HOME="$work/home-second-Tz4Hn" scripts/package --jobs "$jobs" --out "$work/unsigned" 2>&1)" ||
  { echo "$unsigned_log"; fail "the unsigned package build"; }
echo "$unsigned_log" | grep -q "UNSIGNED: KorvenTransientShaper.dll" && echo "$unsigned_log" | grep -q "UNSIGNED: Linux" ||
  fail "an unsigned build does not say so"
mkdir -p "$work/unsigned/x"
tar -xzf "$work/unsigned/$tarball" -C "$work/unsigned/x"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$work/unsigned/$zipfile" "$work/unsigned/x"
if [ -n "$(find "$work/unsigned/x" -name '*.sig')" ] ||
   osslsigncode verify -in "$work/unsigned/x/KorvenTransientShaper-$version-windows-x64/KorvenTransientShaper.dll" >/dev/null 2>&1 ||
   ! grep -q "NOT signed" "$work/unsigned/x/KorvenTransientShaper-$version-linux-x86_64/README.txt" \
       "$work/unsigned/x/KorvenTransientShaper-$version-windows-x64/README.txt"; then
  fail "a build without keys carries signatures or does not say it is unsigned"
else
  ok "without keys the package is unsigned and its README.txt says so"
fi

# A user unpacks the archive and installs it as README.txt says. The build folders are
# moved away first, so nothing can be found through a path of the build.
mv "$first/build" "$first/build-moved"
scanner="$(ls /usr/lib/ardour*/ardour-vst-scanner 2>/dev/null | head -n 1)"
scan() {  # <home> <.so>: the effect is found with its editor
  local out
  out="$(HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_CACHE_HOME="$1/.cache" LD_LIBRARY_PATH="$(dirname "$scanner")" \
        timeout 120 "$scanner" -f -v "$2" 2>&1)" && echo "$out" | grep -q 'name="KorvenTransientShaper"' &&
    echo "$out" | grep -q 'has_editor="1"'
}
user_home="$work/user-home"
mkdir -p "$user_home/Downloads"
tar -xzf "$first/dist/$tarball" -C "$user_home/Downloads"
grep -q 'cp KorvenTransientShaper.so ~/.vst/' "$linux/README.txt" || fail "README.txt does not say how to install the .so"
(cd "$user_home/Downloads/KorvenTransientShaper-$version-linux-x86_64" && HOME="$user_home" &&
   mkdir -p ~/.vst && cp KorvenTransientShaper.so ~/.vst/ && mkdir -p ~/.local/bin && cp korven-render ~/.local/bin/)
grep -q 'cp -r KorvenTransientShaper.lv2 ~/.lv2/' "$linux/README.txt" || fail "README.txt does not say how to install the LV2 bundle"
(cd "$user_home/Downloads/KorvenTransientShaper-$version-linux-x86_64" && HOME="$user_home" &&
   mkdir -p ~/.lv2 && cp -r KorvenTransientShaper.lv2 ~/.lv2/)
# lilv's own default path starts at ~/.lv2, so no LV2_PATH is needed for a user's install.
(unset LV2_PATH; HOME="$user_home" lv2ls 2>/dev/null) | grep -qx "$lv2_uri" &&
  ok "lv2ls finds the LV2 bundle installed from the archive" || fail "lv2ls does not find the bundle in ~/.lv2"
# Read whole before the match: grep -q would end the pipe early and lv2info on SIGPIPE.
described="$(unset LV2_PATH; HOME="$user_home" lv2info "$lv2_uri" 2>/dev/null)"
grep -q "Korven Transient Shaper" <<<"$described" ||
  fail "lv2info does not describe the installed bundle"
installed="$user_home/.vst/KorvenTransientShaper.so"
if [ -z "$scanner" ]; then
  echo "skip: no ardour-vst-scanner installed"
else
  scan "$user_home" "$installed" && ok "Ardour's scanner finds the plug-in installed from the archive" ||
    fail "Ardour's scanner does not find $installed"
fi
listing() {  # <korven-render> [args]: its --list in the user's home, with nothing else on PATH
  local program="$1"; shift
  (cd "$user_home" && env -i HOME="$user_home" PATH=/usr/bin:/bin "$program" "$@" --list 2>&1)
}
listing "$user_home/.local/bin/korven-render" --plugin "$installed" | grep -q "KorvenTransientShaper" &&
  ok "korven-render --plugin <installed .so> --list finds it" || fail "korven-render --plugin $installed --list"
listing "$user_home/.local/bin/korven-render" | grep -q "KorvenTransientShaper" &&
  ok "installed korven-render finds the plug-in in ~/.vst by itself" || fail "installed korven-render without --plugin"
rm "$installed"
listing "$user_home/Downloads/KorvenTransientShaper-$version-linux-x86_64/korven-render" | grep -q "KorvenTransientShaper" &&
  ok "korven-render finds the plug-in beside itself" || fail "korven-render beside the plug-in, without --plugin"

# cmake --install and the uninstall target, in the second tree's release build.
install_home="$work/install-home"
mkdir -p "$install_home/.vst" "$install_home/other-vst" "$install_home/.lv2/Other.lv2" "$install_home/other-lv2"
echo "another plug-in" > "$install_home/.vst/Other.so"
echo "another bundle" > "$install_home/.lv2/Other.lv2/manifest.ttl"
build="$second/build/release/linux"
for case in home vst_path; do
  rm -f "$build/install_manifest.txt"
  if [ $case = home ]; then
    where="$install_home/.vst"; vst_path=""; lv2_where="$install_home/.lv2"; lv2_path=""
  else
    where="$install_home/other-vst"; vst_path="$where:/nowhere"; lv2_where="$install_home/other-lv2"; lv2_path="$lv2_where:/nowhere"
    # A link where the bundle goes is replaced, and what it points at left alone.
    mkdir -p "$work/link-target" && ln -sfn "$work/link-target" "$lv2_where/KorvenTransientShaper.lv2"
  fi
  HOME="$install_home" VST_PATH="$vst_path" LV2_PATH="$lv2_path" cmake --install "$build" --prefix "$install_home/.local" >/dev/null ||
    fail "cmake --install ($case)"
  [ -f "$where/KorvenTransientShaper.so" ] && [ -x "$install_home/.local/bin/korven-render" ] &&
    ok "cmake --install puts the plug-in in $(basename "$where") ($case)" || fail "cmake --install ($case) did not install into $where"
  if [ $case = home ] && [ -n "$scanner" ]; then
    scan "$install_home" "$where/KorvenTransientShaper.so" && ok "Ardour's scanner finds the plug-in cmake --install put in ~/.vst" ||
      fail "Ardour's scanner does not find the installed plug-in"
  fi
  bundle="$lv2_where/KorvenTransientShaper.lv2"
  [ -d "$bundle" ] && [ ! -L "$bundle" ] && [ -f "$bundle/KorvenTransientShaper_lv2.so" ] &&
    [ -f "$bundle/manifest.ttl" ] || fail "cmake --install ($case) did not put the bundle in $lv2_where"
  [ $case = home ] || [ -z "$(ls -A "$work/link-target")" ] || fail "cmake --install wrote through a link in the bundle's place"
  LV2_PATH="$lv2_where" lv2ls 2>/dev/null | grep -qx "$lv2_uri" &&
    ok "lv2ls finds the bundle cmake --install put in $(basename "$lv2_where") ($case)" || fail "lv2ls ($case) does not find $bundle"
  before="$(cd "$install_home" && find . | sort)"
  bundle_entries="$(cd "$install_home" && find "./$(realpath --relative-to="$install_home" "$bundle")")"
  cmake --build "$build" --target uninstall >/dev/null || fail "the uninstall target ($case)"
  gone="$(comm -23 <(echo "$before") <(cd "$install_home" && find . | sort) | tr '\n' ' ')"
  expected="$(printf '%s\n' "./$(realpath --relative-to="$install_home" "$where")/KorvenTransientShaper.so" \
    ./.local/bin/korven-render $bundle_entries |
    sort | tr '\n' ' ')"
  [ "$gone" = "$expected" ] &&
    ok "uninstall removes exactly what was installed ($case)" || fail "uninstall ($case) removed: $gone"
done
[ -f "$install_home/.vst/Other.so" ] && [ -f "$install_home/.lv2/Other.lv2/manifest.ttl" ] ||
  fail "uninstall removed another plug-in"
[ -z "$(find "$install_home" -name 'KorvenTransientShaper*')" ] || fail "uninstall left something of ours behind"

[ $failures -eq 0 ] && echo "release check: all passed" || echo "release check: $failures failed"
exit $((failures > 0))
