#!/usr/bin/env bash
# Installing the game: `cmake --install` and `make install` into a temporary DESTDIR give the binary
# among the games, its manual page, a valid desktop entry and the icon in every hicolor size; the
# installed game answers --help and --version and starts; and the Debian package holds the same tree,
# depends on the runtime packages the game uses, and lintian finds no error in it.
set -u
build="${TOB_BUILD_DIR:?}"
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
work="$(mktemp -d /tmp/tob_install.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# The tree under $1 (a prefix inside DESTDIR) as an installed game must look.
check_tree() {
    local root="$1"
    [ -x "$root/games/tobbelin" ] || fail "$root/games/tobbelin is missing or not executable"
    local page="$root/share/man/man6/tobbelin.6.gz"
    if [ -f "$page" ]; then
        # Every option --help names is in the page too.
        local text option
        text=$(zcat "$page" | sed 's/\\-/-/g')
        for option in $("$root/games/tobbelin" --help | grep -o '^  --[a-z]*'); do
            echo "$text" | grep -q -- "^\.B $option" || fail "the manual page lacks $option"
        done
        grep -q '^\.TH TOBBELIN 6 ' <<<"$text" || fail "the manual page has no section 6 title"
    else
        fail "$page is missing"
    fi
    local entry="$root/share/applications/tobbelin.desktop"
    if [ -f "$entry" ]; then
        grep -qx 'Name=Tobbelin' "$entry" || fail "the desktop entry is not named Tobbelin"
        grep -qx 'Exec=tobbelin' "$entry" || fail "the desktop entry does not start tobbelin"
        grep -qx 'Icon=tobbelin' "$entry" || fail "the desktop entry has no icon"
        grep -Eq '^Categories=(.*;)?Game;' "$entry" || fail "the desktop entry is not in the Game category"
        # The comment is Korean: Hangul syllables are U+AC00..U+D7A3, three bytes from 0xEA..0xED.
        grep -E '^Comment=' "$entry" | LC_ALL=C grep -q $'[\xea-\xed]' || fail "the comment is not Korean"
        if command -v desktop-file-validate >/dev/null; then
            desktop-file-validate "$entry" || fail "desktop-file-validate refused the entry"
        else
            echo "desktop-file-validate is not installed; the entry was checked by hand only"
        fi
    else
        fail "$entry is missing"
    fi
    for n in 16 22 24 32 48 64 128 256 512; do
        local icon="$root/share/icons/hicolor/${n}x${n}/apps/tobbelin.png"
        [ -f "$icon" ] || { fail "no ${n}x${n} icon"; continue; }
        PYTHONPATH="$here" python3 - "$icon" "$n" <<'PY' || fail "the ${n}x${n} icon is not a round picture of that size"
import sys
from png_probe import read_png
w, h, ch, rows = read_png(sys.argv[1])
n = int(sys.argv[2])
assert (w, h) == (n, n), f"{w}x{h}"
assert ch == 4, "no alpha"
alpha = lambda x, y: rows[y][x * ch + 3]
assert alpha(0, 0) == 0 and alpha(n - 1, n - 1) == 0, "the corners are not clear"
assert alpha(n // 2, n // 2) == 255, "the middle is not solid"
# Something is drawn on the disc: the middle column is not one flat colour.
column = {tuple(rows[y][n // 2 * ch:n // 2 * ch + 3]) for y in range(n // 4, 3 * n // 4)}
assert len(column) > 2, "a flat disc"
PY
    done
}

DESTDIR="$work/cmake" cmake --install "$build" --prefix /usr/local >/dev/null || fail "cmake --install failed"
check_tree "$work/cmake/usr/local"

# The Makefile's way, with another prefix; the build is already made, so nothing is installed
# from the network (-o deps).
make -s -C "$source_dir" -o deps install BUILD="$build" PREFIX=/opt/tobbelin DESTDIR="$work/make" >/dev/null \
    || fail "make install failed"
check_tree "$work/make/opt/tobbelin"

# The installed game answers without a window (no video driver at all would fail to open one), then
# starts and runs on its own, away from the build folder.
installed="$work/cmake/usr/local/games/tobbelin"
for ask in --help --version; do
    out=$(SDL_VIDEODRIVER=none timeout 10 "$installed" "$ask" 2>&1) || fail "tobbelin $ask did not exit 0: $out"
done
[ "$("$installed" --version)" = "tobbelin $(sed -n 's/^project(tobbelin VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")" ] \
    || fail "--version does not print the project's version: $("$installed" --version)"
"$installed" --help | grep -q -- '--auto=MODE' || fail "--help does not list the options"
"$installed" --help | grep -q 'F11' || fail "--help does not list the controls"
mkdir -p "$work/data"
if ! (cd "$work" && SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null XDG_DATA_HOME="$work/data" \
        timeout 60 "$installed" --auto=menu --time=1 >"$work/out" 2>"$work/err"); then
    fail "the installed game did not run"; cat "$work/err"
fi

if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
    if (cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1); then
        deb=$(ls "$work"/package/tobbelin_*.deb 2>/dev/null | head -1)
        if [ -n "$deb" ]; then
            depends=$(dpkg-deb -f "$deb" Depends)
            for p in libsdl2-2.0-0 libepoxy0 libenet7 libopenal1 libfreetype6 libfontconfig1 libtomlplusplus3 \
                     libbullet3.24 fonts-nanum libgl1-mesa-dri; do
                echo "$depends" | grep -q "\b$p\b" || fail "the package does not depend on $p: $depends"
            done
            listing=$(dpkg-deb -c "$deb")
            for f in ./usr/games/tobbelin ./usr/share/applications/tobbelin.desktop \
                     ./usr/share/icons/hicolor/48x48/apps/tobbelin.png ./usr/share/man/man6/tobbelin.6.gz \
                     ./usr/share/doc/tobbelin/copyright ./usr/share/doc/tobbelin/changelog.gz; do
                echo "$listing" | grep -q " $f\$" || fail "the package lacks $f"
            done
            [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
            # The maintainer address stays a placeholder until the project has a real one.
            if command -v lintian >/dev/null; then
                lintian --fail-on error --suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog "$deb" || fail "lintian found errors in the package"
            else
                echo "lintian is not installed: the package was not linted"
            fi
        else
            fail "cpack made no tobbelin_*.deb"; cat "$work/cpack.log"
        fi
    else
        fail "cpack failed"; cat "$work/cpack.log"
    fi
else
    echo "cpack, dpkg-deb or dpkg-shlibdeps missing: the package was not built"
fi

[ "$fails" -eq 0 ] && echo "install: all checks passed"
exit $((fails > 0))
