#!/usr/bin/env bash
# Installs what is missing, builds, and then either starts the program or runs
# every test headless.
#   tools/setup.sh run    build and start Nolv Manager
#   tools/setup.sh test   build and run the whole test suite (no display needed)
set -euo pipefail

mode="${1:-run}"
case "$mode" in
  run|test) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NOLV_BUILD_DIR:-$root/build}"

packages=(
  cmake make g++            # toolchain
  qt6-base-dev              # Qt 6 Widgets, Test and the platform plugins
  fonts-ipafont-gothic      # Japanese gothics: IPAPGothic for the interface and messages
  qt6-translations-l10n     # Qt's own texts (dialog buttons, context menus) in Japanese
  pkg-config                # finds RtMidi and JACK for the build
  librtmidi-dev             # MIDI output ports (ALSA sequencer and JACK)
  libjack-jackd2-dev        # JACK client library: server watch, quiet errors
  jackd2                    # tests send through a private JACK server (dummy backend)
  python3-mido              # tests read the written .mid files back independently
  desktop-file-utils        # tests: desktop-file-validate on the desktop entry
  appstream                 # tests: appstreamcli validate on the metainfo
  clang libclang-rt-14-dev  # sanitizer build and fuzzer in tests (tools/sanitize.sh)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # jackd2 asks whether to raise real-time limits; the tests run it without real-time.
  echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo[@]}" debconf-set-selections
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
# ccache, when installed, makes rebuilds after a pull fast; it is not required.
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
if [ "$mode" = run ]; then
  # Only the program and its help: tests and benchmarks are left unbuilt.
  cmake --build "$build" --parallel "$jobs" --target nolv-manager nolv-help
  exec "$build/nolv-manager"
fi
cmake --build "$build" --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

# Then the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# settings file fuzzer; NOLV_SANITIZE=0 skips it.
if [ "${NOLV_SANITIZE:-1}" != 0 ]; then
  bash "$root/tools/sanitize.sh"
fi
