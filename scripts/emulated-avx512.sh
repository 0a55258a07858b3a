#!/usr/bin/env bash
# The network's tests on a processor with AVX-512, for a machine whose own processor has none, so that the
# widest vector path is checked against the literal per-neuron loop there too. Bochs emulates an Intel
# Skylake-X (AVX-512 F, VL, DQ, BW, CD) and boots Debian's own kernel, with an initial RAM file system that
# holds the statically linked net_tests and net_exhaustive_tests and a small init (tests/emulated/Init.cpp)
# that runs them, prints how each ended on the serial port and switches the machine off.
#   scripts/emulated-avx512.sh [GOOGLETEST-FILTER]     default: every test of both programs
# Bochs is slow: booting takes a few minutes, and the tests about a hundred times as long as here. The
# kernel comes from Debian's package, unpacked into build/emulated-machine, never installed. Bochs runs in a
# network namespace of its own, where nobody reaches the display server it opens.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
. scripts/packages.sh
filter="${1:-*}"
# The tanh check takes every this many blocks of 65536 inputs (GLEM_TANH_BLOCK_STRIDE, 257 unless set): all
# of them would take days under the emulator.
stride="${GLEM_TANH_BLOCK_STRIDE:-257}"
machine="$PWD/build/emulated-machine"

fail() {
  echo "emulated-avx512: $*" >&2
  exit 1
}

scripts/deps.sh $BUILD_PACKAGES $TEST_PACKAGES $EMULATED_PACKAGES
cmake --preset emulated >/dev/null
cmake --build --preset emulated
mkdir -p "$machine"
g++ -O2 -static -o "$machine/init" tests/emulated/Init.cpp

# The kernel of Debian's linux-image-amd64, unpacked once.
kernel_package() {
  apt-cache depends linux-image-amd64 2>/dev/null |
    awk '$1 == "Depends:" && $2 ~ /^linux-image-/ { print $2; exit }'
}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ! -f "$machine/vmlinuz" ]; then
  # A machine without package lists knows no kernel, and lists older than the archive name a version
  # that is gone: either way the lists are renewed once.
  package="$(kernel_package)"
  rm -rf "$machine/kernel"
  mkdir -p "$machine/kernel"
  if [ -z "$package" ] || ! (cd "$machine/kernel" && apt-get download -q "$package" >/dev/null 2>&1); then
    $sudo apt-get update -qq
    package="$(kernel_package)"
    [ -n "$package" ] || fail "apt knows no kernel package for linux-image-amd64"
    (cd "$machine/kernel" && apt-get download -q "$package" >/dev/null)
  fi
  dpkg-deb --fsys-tarfile "$machine"/kernel/*.deb | tar -x -C "$machine/kernel" --wildcards './boot/vmlinuz-*'
  mv "$machine"/kernel/boot/vmlinuz-* "$machine/vmlinuz"
  rm -rf "$machine/kernel"
fi

# The initial RAM file system: the init, the tests and nothing else; the init mounts what it needs.
root="$machine/root"
rm -rf "$root" "$machine/iso"
mkdir -p "$root" "$machine/iso/boot/grub"
cp "$machine/init" "$root/init"
cp build/emulated/tests/net/net_tests build/emulated/tests/net/net_exhaustive_tests "$root/"
(cd "$root" && find . | cpio -o -H newc --quiet) | gzip -1 >"$machine/iso/boot/initrd.gz"
cp "$machine/vmlinuz" "$machine/iso/boot/vmlinuz"
# The kernel hands what follows "--" to the init. Bochs reports the size of the compacted register state
# (XSAVES, XSAVEC) as that of the standard one, and a kernel that finds the two disagree turns the AVX-512
# state off: clearcpuid takes both instructions (feature bits 10 * 32 + 1 and 10 * 32 + 3) away from the
# kernel, which then keeps the standard layout. The security modules only slow the boot.
cat >"$machine/iso/boot/grub/grub.cfg" <<EOF
set timeout=0
serial --unit=0 --speed=115200
terminal_input serial
terminal_output serial
menuentry "glem" {
  linux /boot/vmlinuz console=ttyS0,115200 clearcpuid=321,323 lsm= panic=-1 quiet GLEM_TANH_BLOCK_STRIDE=$stride -- --gtest_color=no '--gtest_filter=$filter'
  initrd /boot/initrd.gz
}
EOF
grub-mkrescue -o "$machine/boot.iso" "$machine/iso" >/dev/null 2>&1 || fail "grub-mkrescue could not make the boot image"

serial="$machine/serial.txt"
rm -f "$serial"
cat >"$machine/bochsrc" <<EOF
display_library: rfb, options="timeout=0"
sound: driver=dummy
speaker: enabled=0
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
megs: 512
cpu: model=corei7_skylake_x, count=1, ips=200000000
ata0-master: type=cdrom, path=$machine/boot.iso, status=inserted
boot: cdrom
com1: enabled=1, mode=file, dev=$serial
clock: sync=none, time0=local
log: $machine/bochs.log
panic: action=fatal
error: action=report
info: action=ignore
EOF
isolate=(unshare --net)
[ "$(id -u)" -eq 0 ] || isolate=(unshare --net --map-root-user)
started=$(date +%s)
# Debian's Bochs stops in its debugger before the first instruction; "c" goes on. The machine switches
# itself off at the end, which ends Bochs; the time limit is for a machine that hangs.
status=0
printf 'c\n' | timeout 3000 "${isolate[@]}" bochs -q -f "$machine/bochsrc" >"$machine/bochs.out" 2>&1 || status=$?
echo "emulated-avx512: Bochs ran $(($(date +%s) - started)) s"
[ -f "$serial" ] || fail "the emulated machine wrote nothing (Bochs: status $status, see $machine/bochs.out)"
# What the init and the tests said, without the kernel's messages.
sed -n '/^glem-emulated: processor/,$p' "$serial" | tr -d '\r'
grep -q '^glem-emulated: processor .*avx512f yes, avx512vl yes, avx512dq yes' "$serial" ||
  fail "the emulated processor offers no AVX-512, or the init did not start (see $serial)"
for program in net_tests net_exhaustive_tests; do
  grep -q "^glem-emulated: $program exit status 0" "$serial" || fail "$program failed on the emulated processor"
done
