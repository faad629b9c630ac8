# Sourced by ./play and ./test: installs the Debian packages the build needs
# when they are missing (as root), or names the exact install line.

TRIJUMP_PACKAGES=(cmake ninja-build g++ pkg-config libglm-dev libstb-dev
                  libsdl2-dev libcurl4-openssl-dev fonts-dejavu-core xdg-utils
                  libgtest-dev libgmock-dev libbenchmark-dev)

trijump_ensure_packages() {
    local missing=() p
    for p in "${TRIJUMP_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "trijump: missing Debian packages: ${missing[*]}" >&2
        echo "trijump: install them with:  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "trijump: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

trijump_build() {
    local werror=OFF
    [ -n "${CI:-}" ] && werror=ON
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIJUMP_WERROR="$werror" >/dev/null
    cmake --build build
}
