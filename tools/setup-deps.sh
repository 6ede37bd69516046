#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   tools/setup-deps.sh logger   what the logger needs to build, run and play sound (./run)
#   tools/setup-deps.sh          those and what the tests and benchmarks need besides (./test)
# As root it installs them with apt-get, otherwise through sudo. Where it cannot (no sudo,
# or sudo refused), it ends non-zero naming the missing packages and the command that
# installs them as root.
set -euo pipefail
case "${1:-all}" in
  logger) with_tests=0 ;;
  all) with_tests=1 ;;
  *) echo "usage: $0 [logger]" >&2; exit 2 ;;
esac
logger_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev libgl-dev
                 # sound: the program's player process (brevant-player) hands the wave files
                 # to the sound server (PulseAudio, or PipeWire in its place) through libpulse's
                 # simple API (libpulse-dev to build, libpulse0, which it brings, to run)
                 libpulse-dev pulseaudio)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev
               # the decimal-comma locale the tests make with localedef
               locales
               # the sound tests start a private pulseaudio with a null output and look at
               # its streams with pactl
               pulseaudio-utils
               # the end-to-end tests: a virtual X display, a window manager, X key events, screenshots
               xvfb openbox xdotool x11-utils imagemagick
               # what a scenario reads of a window's text, from its screenshot
               tesseract-ocr
               # the real-peer radio test: hamlib's TS-2000 emulator on a pseudo-terminal pair
               libhamlib-utils socat
               # the real packet engine the packet-engine link is tried against
               direwolf
               # the fuzzers: clang with its sanitizers and libFuzzer (libclang_rt.fuzzer, in
               # the compiler-rt package clang itself does not bring)
               clang libclang-rt-dev)
packages=("${logger_packages[@]}")
[ "$with_tests" -eq 0 ] || packages+=("${test_packages[@]}")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# A desktop whose sound server is PipeWire keeps it: a second server would fight it for the
# user's socket. The sound tests then need pulseaudio installed by hand.
if installed pipewire-pulse; then
  for i in "${!packages[@]}"; do
    [ "${packages[i]}" != pulseaudio ] || unset 'packages[i]'
  done
  [ "$with_tests" -eq 0 ] \
    || echo "PipeWire serves sound here: pulseaudio, which the sound tests use, is not installed." >&2
fi
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ "$with_tests" -eq 1 ]; then
  # Node runs the ADIF reader the export is checked with. Looked for as commands: a Node.js
  # from elsewhere that brings its own npm is used as it is.
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
fi
[ ${#missing[@]} -gt 0 ] || exit 0

install=(apt-get install -y -q --no-install-recommends "${missing[@]}")
cannot_install()
{
  {
    echo
    echo "These packages are missing: ${missing[*]}"
    echo "$1, so they were not installed. Install them as root, for example with"
    echo
    echo "    su -c 'apt-get update && ${install[*]}'"
    echo
    echo "(or the same apt-get commands in a root shell), then run this again."
  } >&2
  exit 1
}
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -q
  "${install[@]}"
elif ! command -v sudo >/dev/null; then
  cannot_install "This is not root and there is no sudo here"
else
  echo "Installing through sudo: ${missing[*]}"
  sudo apt-get update -q && sudo DEBIAN_FRONTEND=noninteractive "${install[@]}" \
    || cannot_install "apt-get through sudo failed (see above)"
fi
