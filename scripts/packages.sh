# The Debian packages of each use, sourced by the scripts at the top of the tree.
BUILD_PACKAGES="g++ cmake ninja-build pkg-config"
APP_PACKAGES="qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libglx-dev libopengl-dev fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n qt6-l10n-tools qt6-tools-dev"
TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev libfann-dev libcli11-dev nlohmann-json3-dev"
FUZZ_PACKAGES="clang-14 libclang-rt-14-dev"
FORMAT_PACKAGES="clang-format-14"
# The Debian package of both programs: cpack's dependency search runs dpkg-shlibdeps.
PACKAGE_PACKAGES="dpkg-dev file"
# The other machines: the cross compilers, the emulators that run their programs here, GoogleTest's
# sources to build for them, the header-only CLI11, and the header-only JSON reader of glem-cli's tests.
AARCH64_PACKAGES="g++-aarch64-linux-gnu qemu-user googletest libcli11-dev nlohmann-json3-dev"
MINGW_PACKAGES="g++-mingw-w64-x86-64-posix wine64 googletest libcli11-dev nlohmann-json3-dev"
CLANG_PACKAGES="clang-14"
# The browser edition: emscripten for WebAssembly, Node to run its programs and tests, GoogleTest's sources to
# build for it and CLI11; Chromium for the page's tests, and npm where Node came without it.
WEB_PACKAGES="emscripten nodejs googletest libcli11-dev"
WEB_BROWSER_PACKAGES="chromium"
WEB_NPM_PACKAGES="npm"
# A processor with AVX-512 emulated by Bochs, booted from an image that GRUB makes, for the network's
# tests on a machine without it (scripts/emulated-avx512.sh).
EMULATED_PACKAGES="bochs bochsbios vgabios grub-pc-bin grub-common xorriso mtools cpio gzip util-linux"
# A minimal Debian root for the fresh-system check.
FRESH_PACKAGES="debootstrap"
CROSS_PACKAGES="$AARCH64_PACKAGES $MINGW_PACKAGES $CLANG_PACKAGES $FRESH_PACKAGES"
