# Sourced by ./play and ./test: installs the Debian packages the build needs
# when they are missing (as root), or names the exact install line.

# libvorbis-dev, python3-fonttools and zlib1g-dev pack the assets smaller
# for the web page (tools/pack_web.cpp); the build works without them.
TRIJUMP_PACKAGES=(cmake ninja-build g++ pkg-config libglm-dev libstb-dev
                  libsdl2-dev libcurl4-openssl-dev fonts-dejavu-core xdg-utils
                  libgtest-dev libgmock-dev libbenchmark-dev
                  libvorbis-dev python3-fonttools zlib1g-dev)

# ./test also builds with clang: the sanitizer build and the fuzz targets
# (libFuzzer and the sanitizer runtimes are in libclang-rt-14-dev, which
# clang only recommends; llvm-14 has the symbolizer that names the source
# lines in their reports).
TRIJUMP_TEST_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)
TRIJUMP_CXX_CLANG=clang++-14
TRIJUMP_SYMBOLIZER=/usr/lib/llvm-14/bin/llvm-symbolizer

# And it compiles the portable sources for the browser with Debian's
# emscripten (tools/check-web-compile); acorn is the node module it links with.
TRIJUMP_WEB_PACKAGES=(emscripten node-acorn)

# bench/run-idle also measures a real X11 window, on a virtual X server.
TRIJUMP_BENCH_PACKAGES=(xvfb libgl1-mesa-dri)

# Extra arguments are packages wanted beyond the build's own.
trijump_ensure_packages() {
    local missing=() p
    for p in "${TRIJUMP_PACKAGES[@]}" "$@"; do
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

trijump_werror() {
    if [ -n "${CI:-}" ]; then echo ON; else echo OFF; fi
}

trijump_build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIJUMP_WERROR="$(trijump_werror)" >/dev/null
    cmake --build build
}

# The whole suite again, with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), in build-sanitize. The benchmarks are left out: their figures mean
# nothing there.
trijump_build_sanitize() {
    CXX="$TRIJUMP_CXX_CLANG" cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTRIJUMP_SANITIZE=ON -DTRIJUMP_BUILD_BENCH=OFF -DTRIJUMP_WERROR="$(trijump_werror)" >/dev/null
    cmake --build build-sanitize
}

# Without the backends that need outside libraries (SDL2, libcurl), in
# build-headless: what a machine without their headers builds. The
# benchmarks are left out, as for the sanitizer build. Another folder may
# be named.
trijump_build_headless() {
    local dir="${1:-build-headless}"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTRIJUMP_WITH_SDL=OFF -DTRIJUMP_WITH_CURL=OFF -DTRIJUMP_BUILD_BENCH=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_CURL=ON \
        -DTRIJUMP_WERROR="$(trijump_werror)" >/dev/null
    cmake --build "$dir"
    trijump_check_no_backend_libraries "$dir"
}

# Fails when a build without SDL2 and libcurl still reached them: a header
# in the compiler's own record of what each file included (this catches
# curl's headers too, which sit on the default include path), an include
# path, or a linked library; and when a source outside their backend
# folders names their headers at all.
trijump_check_no_backend_libraries() {
    local dir="$1" found
    found="$(ninja -C "$dir" -t deps | grep -E '/(SDL2?|curl)/[^/]*$' | sort -u || true)"
    if [ -n "$found" ]; then
        echo "trijump: $dir reached SDL or curl headers:" >&2
        echo "$found" >&2
        return 1
    fi
    if grep -qE '(SDL2|/curl)\b' "$dir/compile_commands.json"; then
        echo "trijump: $dir compiles with an SDL or curl include path" >&2
        return 1
    fi
    local exe
    for exe in "$dir/trijump" "$dir/tests/trijump_tests"; do
        if readelf -d "$exe" | grep -qiE 'NEEDED.*(SDL|curl)'; then
            echo "trijump: $exe links SDL or curl" >&2
            return 1
        fi
    done
    found="$(grep -rlE '#\s*include\s*[<"](SDL|curl/)' src \
        --exclude-dir=sdl --exclude-dir=curl || true)"
    if [ -n "$found" ]; then
        echo "trijump: SDL or curl headers included outside src/backends/sdl and src/backends/curl:" >&2
        echo "$found" >&2
        return 1
    fi
}

# The fuzz targets of the loaders and their seed corpora, in build-fuzz.
trijump_build_fuzz() {
    CXX="$TRIJUMP_CXX_CLANG" cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTRIJUMP_FUZZ=ON -DTRIJUMP_WERROR="$(trijump_werror)" >/dev/null
    cmake --build build-fuzz
}

# What the sanitizers report with: source lines in the stacks, and a report
# for every leak at exit.
trijump_sanitizer_env() {
    [ -x "$TRIJUMP_SYMBOLIZER" ] && export ASAN_SYMBOLIZER_PATH="$TRIJUMP_SYMBOLIZER"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1:detect_leaks=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
}

# The browser tests (tests/web): Debian's chromium, driven by playwright-core
# from npm (tests/web/package-lock.json), never a browser of its own. Node
# and npm are whichever the machine has (Debian's npm clashes with other
# installs of node), at least node 20 (playwright-core needs it).
TRIJUMP_BROWSER_PACKAGES=(chromium)

# The web version in build-web (the page in build-web/site), with the
# assets and icons of the native build in build/.
if ! declare -F trijump_build_web >/dev/null; then
trijump_build_web() {
    export NODE_PATH="${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}"
    cmake --preset web >/dev/null
    cmake --build build-web
}
fi

# Runs tests/web against build-web/site in headless chromium, two test
# files at a time (each test has its own server, profile and copy of the
# build). Extra arguments go to node --test (--test-name-pattern=offline).
trijump_browser_tests() {
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
        echo "trijump: the browser tests need node and npm: sudo apt-get install -y nodejs npm" >&2
        exit 1
    fi
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null &&
        node --test --test-concurrency=2 "$@")
}
