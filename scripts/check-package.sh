#!/usr/bin/env bash
# Checks a built morvo .deb: control fields, the exact file list, the desktop entry, the AppStream metainfo, both
# manual pages, the shipped stages, the binaries, lintian; as root also install, purge and reinstall leaving nothing.
# Usage: check-package.sh PATH/TO/morvo_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "${1:?path of the .deb}")
app_id=io.github.torvek.morvo
version=$(sed -n 's/^project(morvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---- control fields ----
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = morvo ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is '$version'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=", $(field Depends),"
for need in fonts-ipafont-gothic fonts-dejavu-extra qt6-translations-l10n libsdl2-2.0-0 libqt6widgets6 libc6 \
  libstdc++6; do
  case "$depends" in *", $need"[\ ,]*) ;; *) fail "Depends lacks $need: $depends" ;; esac
done
case "$(field Recommends)" in *pulseaudio*) ;; *) fail "Recommends lacks a sound server: $(field Recommends)" ;; esac
# The sound player loads SDL2 by name: Qt Multimedia is no longer part of the game.
case "$depends" in *libqt6multimedia*) fail "Depends still names Qt Multimedia: $depends" ;; esac
pass "control fields (Version $version, Depends$depends)"

# ---- the exact file list ----
expected=(
  usr/bin/morvo usr/bin/morvo-stages usr/games/morvo
  "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml"
  usr/share/man/man6/morvo.6.gz usr/share/man/man1/morvo-stages.1.gz usr/share/bash-completion/completions/morvo-stages
  usr/share/morvo/stages/morvo.dat usr/share/morvo/stages/microban.dat usr/share/morvo/stages/microban2.dat
  usr/share/morvo/stages/README.md
  usr/share/doc/morvo/copyright usr/share/doc/morvo/changelog.gz
)
for size in 16 24 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort >"$work/files"
for f in "${expected[@]}"; do grep -qxF "$f" "$work/files" || fail "missing from the package: $f"; done
printf '%s\n' "${expected[@]}" | sort >"$work/allowed"
extra=$(comm -23 "$work/files" "$work/allowed")
[ -z "$extra" ] || fail "unexpected files in the package: $extra"
[ "$(dpkg-deb -c "$deb" | awk '$6 == "./usr/games/morvo" {print $8}')" = ../bin/morvo ] ||
  fail "usr/games/morvo is not a link to ../bin/morvo"
pass "file list ($(wc -l <"$work/files") files)"

# ---- contents ----
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
for line in "Name=Morvo's work" "Name[ja]=モルヴォのお仕事" "Exec=morvo %f" "Icon=$app_id" "Categories=Game;LogicGame;"; do
  grep -qxF "$line" "$desktop" || fail "desktop entry lacks '$line'"
done
grep -q '^Comment\[ja\]=' "$desktop" && grep -q '^Comment=' "$desktop" && grep -q '^Keywords=' "$desktop" ||
  fail "desktop entry lacks its comments or keywords"
pass "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
grep -qF "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "metainfo has no release $version"
pass "metainfo"
for page in "$root"/usr/share/man/man*/*.gz; do
  name=$(basename "$page")
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/page.err" || fail "man -l $name"
  [ ! -s "$work/page.err" ] || fail "man -l $name warns: $(cat "$work/page.err")"
  grep -q '^NAME' "$work/page.txt" || fail "man -l $name shows no NAME section"
  pass "man -l $name ($(wc -l <"$work/page.txt") lines)"
done
completion="$root/usr/share/bash-completion/completions/morvo-stages"
bash -n "$completion" || fail "completion is not valid bash"
# The completion offers the tool's commands, as its --help lists them.
bash -c 'source "$1"; COMP_WORDS=(morvo-stages ""); COMP_CWORD=1; _morvo_stages; printf "%s\n" "${COMPREPLY[@]}"' _ \
  "$completion" >"$work/completions" 2>&1 || fail "completion does not run"
for c in count dump play check solve import export; do
  grep -qx "$c" "$work/completions" || fail "completion does not offer $c"
done
for f in morvo.dat microban.dat microban2.dat README.md; do
  cmp -s "stages/$f" "$root/usr/share/morvo/stages/$f" || fail "usr/share/morvo/stages/$f differs from stages/$f"
done
[ "$(env -u DISPLAY "$root/usr/bin/morvo" --version)" = "morvo $version" ] || fail "the packaged morvo --version"
count=$("$root/usr/bin/morvo-stages" count "$root/usr/share/morvo/stages/morvo.dat") || fail "morvo-stages count"
case "$count" in *38*) ;; *) fail "morvo-stages counts '$count' in morvo.dat" ;; esac
pass "stages and binaries"

# ---- lintian ----
if lintian --fail-on error "$deb" >"$work/lintian" 2>&1; then
  pass "lintian: no errors"
else
  fail "lintian"
fi
sed 's/^/  lintian: /' "$work/lintian"

# ---- install, purge, reinstall ----
if [ "$(id -u)" -ne 0 ]; then
  echo "skip: install and purge need root"
elif dpkg-query -W -f='${Status}' morvo 2>/dev/null | grep -q "installed"; then
  echo "skip: a morvo package is already installed here; it is left alone"
else
  installed_list() { awk '!/\/$/' "$work/files" | sed 's|^|/|'; }
  for round in 1 2; do
    dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i (round $round)"; break; }
    [ "$(env -u DISPLAY /usr/bin/morvo --version)" = "morvo $version" ] || fail "installed morvo --version"
    [ "$(man -w morvo 2>/dev/null)" = /usr/share/man/man6/morvo.6.gz ] || fail "man -w morvo: '$(man -w morvo 2>&1)'"
    while read -r f; do [ -e "$f" ] || [ -L "$f" ] || fail "not installed: $f"; done < <(installed_list)
    # Root playing a shipped stage file leaves its record beside it; purging must take that too.
    head -c 500 /dev/zero >/usr/share/morvo/stages/morvo.stg
    dpkg --purge morvo >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge (round $round)"; break; }
    while read -r f; do [ ! -e "$f" ] && [ ! -L "$f" ] || fail "left behind after purge: $f"; done < <(installed_list)
    for d in /usr/share/morvo /usr/share/doc/morvo; do [ ! -e "$d" ] || fail "left behind after purge: $d"; done
    ! dpkg-query -W morvo >/dev/null 2>&1 || fail "dpkg still knows morvo after purge"
  done
  pass "install, purge and reinstall leave nothing behind"
fi

if [ "$failures" -ne 0 ]; then
  echo "package check: $failures failed" >&2
  exit 1
fi
echo "package check: $deb passed"
