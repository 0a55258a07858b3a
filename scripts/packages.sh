# The Debian packages of each use, sourced by the scripts at the top of the tree.
BUILD_PACKAGES="g++ cmake ninja-build pkg-config"
APP_PACKAGES="qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libglx-dev libopengl-dev fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n"
TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev libfann-dev libcli11-dev"
FUZZ_PACKAGES="clang-14 libclang-rt-14-dev"
