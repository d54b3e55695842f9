#!/usr/bin/env bash
# The main job: build everything, make the demo product VARNOK 2.2 and its three diskettes,
# and install it on a fresh demo machine with the setup program started from diskette 1:
# in a desktop window where there is a display, unattended (/B) otherwise. Then show what
# was installed, and take a screenshot of every page in a scripted run on a second machine.
#
# Output goes to out/demo (QUENDEL_DEMO_DIR): the product, the set (DISK01..DISK03), the
# machines, the screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
bin=$PWD/build/bin
out=${QUENDEL_DEMO_DIR:-$PWD/out/demo}
rm -rf "$out"
mkdir -p "$out"

echo "== The demo product and its distribution set"
demo/make_product.sh "$bin" "$out"
"$bin/quendel-pack" "$out/layout.ini" "$out/set"
# The original setup program fitted on diskette 1 (the set keeps room for it); ours, built
# for this host, is larger than a diskette and goes beside the diskette's files.
cp "$bin/_QUENDEL.EXE" "$out/set/DISK01/"

# A fresh machine with the status library, as a PC with the systems-management agent.
fresh_machine() {
  "$bin/quendel-machine" init "$1" >/dev/null
  QUENDEL_MACHINE=$1 "$bin/quendel-machine" install-status-library >/dev/null
}

export QUENDEL_MACHINE=$out/machine
fresh_machine "$QUENDEL_MACHINE"
echo "== Setup, started from diskette 1 ($out/set/DISK01)"
if [[ -n ${DISPLAY:-} && ${QUENDEL_DISPLAY:-} != headless ]]; then
  (cd "$out/set/DISK01" && ./_QUENDEL.EXE)
else
  (cd "$out/set/DISK01" && QUENDEL_DISPLAY=headless ./_QUENDEL.EXE /B)
fi

echo
echo "== Installed folders (C:\\varnok)"
(cd "$QUENDEL_MACHINE/drive_c" && find varnok -type f -printf '  %-40p %9s bytes\n' | sort)
echo
echo "== Registry"
for key in 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\App Paths\vozuduvi.exe' \
           'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\VARNOK' \
           'HKEY_LOCAL_MACHINE\SOFTWARE\Telvaro\VARNOK'; do
  "$bin/quendel-machine" reg export "$key" | tail -n +3 | tr -d '\r' || true
done
echo "== Shortcuts"
"$bin/quendel-machine" shortcuts
echo
echo "== Status report"
"$bin/quendel-machine" status || true

# Every page, by a scripted user on a second machine: the set is read from a copy of
# diskette 1 alone, so the copy page asks for diskette 2 and is seen behind the prompt.
shots=$out/screenshots
mkdir -p "$shots" "$out/tour/DISK1"
cp "$out/set/DISK01/"* "$out/tour/DISK1/"
tour=$out/tour/machine
fresh_machine "$tour"
mkdir -p "$tour/drive_c/WINDOWS/Start Menu/Programs/Accessories" "$tour/drive_c/WINDOWS/Start Menu/Programs/Games"
disk2="Z:$(echo "$out/set/DISK02" | tr / '\\')"
cat >"$out/tour/input.txt" <<EOF
wait "VARNOK - The File Engine for Windows 95"
screenshot $shots/102_welcome.png
click 1020
wait "Select Directory"
screenshot $shots/104_destination.png
click 4
wait "Change Folder"
screenshot $shots/138_change_folder.png
click 2
wait "Select Directory"
click 1020
wait "VARNOK Setup" "Choose the type of installation"
screenshot $shots/125_setup_type.png
click 1021
wait "VARNOK Setup" "Description:"
select 1018 "Utility programs"
key SPACE
screenshot $shots/127_components.png
click 1020
wait "Select Program Item Group"
select 1007 Accessories
screenshot $shots/106_program_group.png
click 1020
wait "Insert Diskette"
screenshot $shots/108_copy_insert_diskette.png
click 119
type 1001 "$disk2"
click 1
wait "VARNOK Setup" "Setup has finished installing VARNOK"
screenshot $shots/115_finish.png
click 1
EOF
echo
echo "== Screenshots of the pages"
(cd "$out/tour/DISK1" && QUENDEL_MACHINE=$tour QUENDEL_DISPLAY=headless QUENDEL_INPUT=$out/tour/input.txt \
  ./_QUENDEL.EXE)
ls "$shots"/*.png | sed 's/^/  /'
echo
echo "The demo is in $out; the screenshots are in $shots."
