#!/usr/bin/env bash
# The main job: build everything, make a distribution set of the demo product and install it
# on a fresh demo machine with the setup program started from diskette 1.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
out=${QUENDEL_DEMO_DIR:-$PWD/out/demo}
rm -rf "$out"; mkdir -p "$out"
export QUENDEL_MACHINE="$out/machine"
bin=build/bin

if [[ -x $bin/quendel-machine ]]; then
  "$bin/quendel-machine" init "$QUENDEL_MACHINE"
fi
if [[ -x $bin/quendel-pack && -f demo/layout.ini ]]; then
  "$bin/quendel-pack" demo/layout.ini "$out/set"
fi
if [[ -x $bin/_QUENDEL.EXE && -d $out/set/DISK01 ]]; then
  args=()
  if [[ -z ${DISPLAY:-} || ${QUENDEL_DISPLAY:-} == headless ]]; then args+=(/B); fi
  "$out/set/DISK01/_QUENDEL.EXE" "${args[@]}"
  "$bin/quendel-machine" reg export 'HKEY_LOCAL_MACHINE\SOFTWARE\Telvaro'
  "$bin/quendel-machine" shortcuts
  "$bin/quendel-machine" status
else
  echo "The setup program is not built yet: the build and the tools above are what exists."
  ls "$bin"
fi
