#!/usr/bin/env bash
# The Debian package as a player gets it: built by CPack from the build tree, its dependencies the
# runtime libraries, unpacked into a scratch root with dpkg -x (no root rights, nothing installed
# on this machine), and its program playing a first word headless from the unpacked assets.
# Usage: package_test.sh BUILD_DIR CPACK
set -euo pipefail
build=$1
cpack=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/out/*.deb)
[[ -f "${debs[0]}" ]] || fail "no .deb in $scratch/out"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
# ca-certificates: the verified HTTPS of the configuration download needs the system's authorities.
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 \
           libcurl4 libzip4 ca-certificates; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends has no $lib: $depends"
done
# The scratch files of the dependency scan are in the build tree (a run as a user could not write
# anywhere else; a run as root must not).
[[ -f "$build/packaging/shlibdeps/debian/control" ]] \
  || fail "the dependency scan did not work in $build/packaging/shlibdeps"
for dev in -dev libgtest libbenchmark; do
  if grep -q -- "$dev" <<<"$depends"; then fail "Depends names a build-time package: $depends"; fi
done

root="$scratch/root"
dpkg -x "$deb" "$root"
for f in usr/bin/lantern-letters \
         usr/share/lantern-letters/Resources/Screens/Game_0.json \
         usr/share/applications/com.lanternhub.letters.desktop \
         usr/share/metainfo/com.lanternhub.letters.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/com.lanternhub.letters.svg \
         usr/share/icons/hicolor/48x48/apps/com.lanternhub.letters.png \
         usr/share/icons/hicolor/256x256/apps/com.lanternhub.letters.png; do
  [[ -e "$root/$f" ]] || fail "the package has no $f"
done

# The unpacked program reads the unpacked assets, found from its own place.
bin="$root/usr/bin/lantern-letters"
# The first level's first board word, as the game lists it.
printf 'level\n' >"$scratch/look.txt"
env -u LANTERN_ASSETS "$bin" --headless --seed 7 --data-dir "$scratch/look" \
  --start Game_0 --script "$scratch/look.txt" >"$scratch/look.out" 2>"$scratch/look.err" \
  || { cat "$scratch/look.out" "$scratch/look.err" >&2; fail "the unpacked program did not start"; }
word=$(sed -n '2s/ .*//p' "$scratch/look.out")
[[ $word =~ ^[A-Z]+$ ]] || fail "no board word listed: $(cat "$scratch/look.out")"
printf 'setpref PlayGuide int 1\nwait 2\nlevel\ntype %s\nexpect pref EnglishFinishWord present\n' \
  "$word" >"$scratch/play.txt"
env -u LANTERN_ASSETS "$bin" --headless --seed 7 --data-dir "$scratch/data" \
  --start Game_0 --script "$scratch/play.txt" >"$scratch/play.out" 2>"$scratch/play.err" \
  || { cat "$scratch/play.out" "$scratch/play.err" >&2; fail "the unpacked program did not play"; }
grep -q "assets from $root/usr/share/lantern-letters/Resources" "$scratch/play.err" \
  || { cat "$scratch/play.err" >&2; fail "the unpacked program did not read its own assets"; }
grep -q '^level 0$' "$scratch/play.out" || fail "no level on screen: $(cat "$scratch/play.out")"

# Pointed at a folder without assets: one line naming the folders tried, and no start.
if "$bin" --headless --data-dir "$scratch/data2" --assets "$scratch/nowhere" \
     --script "$scratch/play.txt" >/dev/null 2>"$scratch/missing.err"; then
  fail "started without assets"
fi
[[ $(wc -l <"$scratch/missing.err") -eq 1 ]] || fail "not one line: $(cat "$scratch/missing.err")"
grep -q "looked in $scratch/nowhere/Resources, $scratch/nowhere" "$scratch/missing.err" \
  || fail "the folders tried are not named: $(cat "$scratch/missing.err")"
echo "package test: $(basename "$deb") ($(du -k "$deb" | cut -f1) kB), Depends: $depends"
