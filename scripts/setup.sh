#!/usr/bin/env bash
# Set-up for a Debian 12 machine. Installs what the project needs (with sudo when
# not root), builds into ./build, then either runs the console against the
# embedded default services or runs the whole test suite.
#   bash scripts/setup.sh run     build and start Prosody, the fleet lab and the console
#   bash scripts/setup.sh test    build and run every test with ctest
set -euo pipefail
cd "$(dirname "$0")/.."

action=${1:-}
case "$action" in
    run|test) ;;
    *) echo "usage: bash scripts/setup.sh run|test" >&2; exit 2 ;;
esac

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
    mapfile -t packages < <(grep -vE '^\s*(#|$)' deploy/debian-packages.txt)
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing ${#missing[@]} Debian packages..."
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build
}

install_packages
build

if [ "$action" = run ]; then
    exec deploy/tolvo-demo build
else
    # One virtual display for the tests that draw; the end-to-end scenarios
    # start private displays of their own.
    jobs=$(nproc)
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
        ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
fi
