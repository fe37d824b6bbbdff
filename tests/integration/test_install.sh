#!/usr/bin/env bash
# Installing the game: `cmake --install` and `make install` into a temporary DESTDIR give the binary,
# a valid desktop entry and the icon in every hicolor size; the installed game starts; and the
# Debian package holds the same tree and depends on the runtime packages the game uses.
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
    [ -x "$root/bin/tobbelin" ] || fail "$root/bin/tobbelin is missing or not executable"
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

# The installed game starts and runs on its own, away from the build folder.
mkdir -p "$work/data"
if ! (cd "$work" && SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null XDG_DATA_HOME="$work/data" \
        timeout 60 "$work/cmake/usr/local/bin/tobbelin" --auto=menu --time=1 >"$work/out" 2>"$work/err"); then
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
            for f in ./usr/bin/tobbelin ./usr/share/applications/tobbelin.desktop \
                     ./usr/share/icons/hicolor/48x48/apps/tobbelin.png; do
                echo "$listing" | grep -q " $f\$" || fail "the package lacks $f"
            done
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
