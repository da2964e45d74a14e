#!/bin/bash
# The checks of scripts/test-debootstrap.sh, run inside the fresh minimal
# root with the package and the list of face substitutions in /tmp. Installs
# the package as a user would, checks what it brought, and only then adds the
# tools the checks need (fontconfig's fc-match, Xvfb), so that they cannot
# bring in a library or a font the package forgot.
#
# "inside-root.sh x11" runs only the X11 part; the whole run starts it so, in
# a network namespace of its own, where its X server's socket cannot meet
# another X server of this machine.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 HOME=/root
cd /tmp
mkdir -p /tmp/pasta

fail() {
    echo "FAIL: minimal Debian install test: $*" >&2
    exit 1
}
apt_install() {
    local log
    log=$(mktemp)
    apt-get -q -y -o Dpkg::Use-Pty=0 --no-install-recommends install "$@" >"$log" 2>&1 ||
        { tail -n 30 "$log"; fail "apt-get install $* failed"; }
}
programs=(tipolux tipolux-dgr tipolux-quadro)
# The window programs: the words of each window's title, and the argument
# each is started with (the board gets a folder of its own).
declare -A titles=([tipolux]="Tipolux - Controle de Clientes" [tipolux-quadro]="Quadro de Trabalhos")
declare -A arguments=([tipolux]="" [tipolux-quadro]=/tmp/pasta)

install_package() {
    apt-get -q update >/tmp/update.log 2>&1 || { cat /tmp/update.log; fail "apt-get update failed"; }
    apt_install ./tipolux_*.deb
    dpkg-query -W -f='${Status}' tipolux | grep -qx 'install ok installed' || fail "tipolux is not installed"
    echo "installed: $(dpkg-query -W -f='${Package} ${Version}' tipolux), $(dpkg-query -W | wc -l) packages in the root"
}

check_files() {
    local plugin binary missing program help
    plugin=$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' | head -n1)
    [[ -n $plugin ]] || fail "Qt's X11 platform plugin is not installed"
    for binary in "${programs[@]/#//usr/bin/}" "$plugin"; do
        missing=$(ldd "$binary" | grep 'not found' || true)
        [[ -z $missing ]] || fail "$binary needs libraries the package does not bring: $missing"
    done
    [[ -f /usr/share/icons/hicolor/index.theme ]] || fail "the hicolor icon theme is missing"
    for program in "${programs[@]}"; do
        [[ -f /usr/share/man/man1/$program.1.gz ]] || fail "no manual page for $program"
    done
    help=$(tipolux-dgr --help) || fail "tipolux-dgr --help failed"
    [[ $help == "Uso: tipolux-dgr "* ]] || fail "tipolux-dgr --help printed: $help"
    echo "checked: libraries, icon theme, manual pages, tipolux-dgr --help"
}

# Family and spacing of the face fontconfig gives for a name; spacing 100 is
# a monospace face.
face() { fc-match -f '%{family[0]}\t%{spacing:-0}' "$1"; }

check_fonts() {
    local asked installed program log status families family resolved
    # The faces the programs show the forms' fonts in are installed, each
    # as itself.
    while IFS=$'\t' read -r asked installed; do
        [[ $(face "$installed") == "$installed"$'\t'0 ]] ||
            fail "the programs show \"$asked\" in \"$installed\", which is not installed (fc-match gives $(face "$installed"))"
    done </tmp/faces.tsv
    # Every family Qt looks up while a window program starts and draws its
    # window (on the offscreen platform, which reads the same fontconfig)
    # gives a face that is not a monospace one.
    for program in "${!titles[@]}"; do
        log=/tmp/$program-fonts.log status=0
        QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.text.font.match.debug=true' \
            timeout 5 "$program" ${arguments[$program]:+"${arguments[$program]}"} >"$log" 2>&1 || status=$?
        ((status == 124)) || { tail -n 20 "$log"; fail "$program ended by itself (status $status)"; }
        mapfile -t families < <(sed -n "s/.*looking for best foundry for family '\(.*\)'.*/\1/p" "$log" | sort -u)
        ((${#families[@]})) || fail "Qt's font log of $program names no family"
        for family in "${families[@]}"; do
            resolved=$(face "$family")
            [[ ${resolved#*$'\t'} != 100 && ${resolved%$'\t'*} != *Mono* ]] ||
                fail "$program draws in \"$family\", which is ${resolved%$'\t'*} here"
            echo "fonts: $program asks for \"$family\": ${resolved%$'\t'*}"
        done
    done
}

check_x11() {
    local program pid
    Xvfb :7 -nolisten tcp -screen 0 1280x1024x24 >/tmp/xvfb.log 2>&1 &
    xvfb=$!
    trap 'kill $xvfb' EXIT
    for _ in $(seq 100); do [[ -S /tmp/.X11-unix/X7 ]] && break; sleep 0.1; done
    [[ -S /tmp/.X11-unix/X7 ]] || { cat /tmp/xvfb.log; fail "Xvfb did not start"; }
    export DISPLAY=:7
    for program in "${!titles[@]}"; do
        "$program" ${arguments[$program]:+"${arguments[$program]}"} >"/tmp/$program-x11.log" 2>&1 &
        pid=$!
        for _ in $(seq 100); do
            xwininfo -root -children | grep -qF "${titles[$program]}" && break
            sleep 0.1
        done
        if ! kill -0 "$pid" 2>/dev/null || ! xwininfo -root -children | grep -qF "${titles[$program]}"; then
            cat "/tmp/$program-x11.log"
            fail "$program showed no window \"${titles[$program]}\" on X11"
        fi
        kill "$pid"
        wait "$pid" || true
        echo "X11: $program shows its window"
    done
}

if [[ ${1:-} == x11 ]]; then
    check_x11
    exit
fi
install_package
check_files
apt_install fontconfig
check_fonts
apt_install xvfb x11-utils
unshare --net bash "$0" x11
