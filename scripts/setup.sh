#!/usr/bin/env bash
# Installs what the build needs (and, with --tests, what the tests need),
# then configures build/ and builds in it the targets named (everything when
# none is named). Run by start.sh and test.sh.
#
# Usage: setup.sh [--tests] [TARGET...]
#        (start.sh: setup.sh tipolux; test.sh: setup.sh --tests)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
    qt6-svg-dev qt6-translations-l10n libgl-dev libsqlite3-dev fonts-liberation fonts-dejavu-core)
# The board talks to an SMB share over SMB itself: libsmbclient, GIO for a
# gvfs path's address and libsecret for the desktop's keyring.
build_packages+=(libsmbclient-dev libglib2.0-dev libsecret-1-dev)
test_packages=(python3 xvfb xauth xdotool x11-utils imagemagick poppler-utils cups printer-driver-cups-pdf
    clang libclang-rt-14-dev libbenchmark-dev clang-tidy clang-format acl
    appstream desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin lintian file
    debootstrap)
# The accessibility tree read as screen readers read it (tests/e2e/atspi.py).
test_packages+=(dbus at-spi2-core python3-pyatspi)
# A screen reader reading both programs (scripts/test-orca.sh, tests/orca).
test_packages+=(orca speech-dispatcher)
# A folder that answers slowly, for the job board's benchmark (tests/tools/quadro/slowfs.py).
test_packages+=(python3-fuse fuse3)
# The job board's exported tables opened in a spreadsheet (tst_quadro_saidas).
test_packages+=(libreoffice-calc-nogui)
# A Wayland desktop for the end-to-end tests (tests/e2e/wayland.py).
test_packages+=(sway qt6-wayland)
# The shop's file server: Samba on loopback, mounted through gvfs, smbnetfs and sshfs (tests/share).
test_packages+=(samba smbclient smbnetfs gvfs-backends gvfs-fuse sshfs openssh-server iproute2 util-linux)

packages=("${build_packages[@]}")
if [[ "${1:-}" == "--tests" ]]; then
    packages+=("${test_packages[@]}")
    shift
fi
targets=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -eq 0 ]]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
    else
        echo "Packages are missing. Run as root:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
fi

# start.sh and test.sh share build/ with one configuration, warnings as
# errors included, so that running one after the other builds nothing twice.
# The package this build makes (and its tests check) is signed by
# TIPOLUX_PACKAGE_MAINTAINER from the environment, or by a test build's name.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    "-DTIPOLUX_PACKAGE_MAINTAINER=${TIPOLUX_PACKAGE_MAINTAINER:-Tipolux test build <tipolux-tests@example.org>}" \
    >/dev/null
cmake --build "$root/build" ${targets[@]+--target "${targets[@]}"}
