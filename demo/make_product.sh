#!/usr/bin/env bash
# Makes the demo product's files: usage demo/make_product.sh BINDIR OUTDIR
# BINDIR holds quendel-mkpe; OUTDIR receives layout.ini and product/ (it is replaced).
# The programs and libraries are PE files with version resources; the data files are
# made from a fixed seed, so every run gives the same product.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:?usage: make_product.sh BINDIR OUTDIR}
out=${2:?usage: make_product.sh BINDIR OUTDIR}
rm -rf "$out/product"
mkdir -p "$out/product"
p=$out/product
cp "$here/layout.ini" "$out/layout.ini"

pe() {  # pe FILE VERSION DESCRIPTION [--exe]
  local file=$1 version=$2 description=$3; shift 3
  "$bin/quendel-mkpe" "$@" --file-version "$version" \
    --string CompanyName=Telvaro --string ProductName=VARNOK --string ProductVersion=2.2 \
    --string "FileDescription=$description" --string "OriginalFilename=$(basename "$file")" "$p/$file"
}
pe vozuduvi.exe 2.2.0.14 "VARNOK" --exe
pe vzengine.dll 2.2.0.14 "VARNOK File Engine"
pe vzfile.dll 2.2.0.9 "VARNOK file access"
pe vzui.dll 2.2.0.11 "VARNOK user interface"
pe vzshared.dll 1.4.0.2 "VARNOK shared services"
pe vzcheck.exe 2.2.0.3 "VARNOK Checker" --exe
pe vzconv.exe 2.2.0.5 "VARNOK Converter" --exe
pe vzview.exe 2.2.0.7 "VARNOK Viewer" --exe

python3 - "$p" <<'PY'
import random, sys
p = sys.argv[1]
rnd = random.Random(2022)
def noise(name, size):  # data that does not compress
    with open(f"{p}/{name}", "wb") as f:
        f.write(bytes(rnd.getrandbits(8) for _ in range(size)))
def dos_program(name, size):  # an MZ header, then code-like bytes
    body = bytes(rnd.getrandbits(8) for _ in range(size - 32))
    with open(f"{p}/{name}", "wb") as f:
        f.write(b"MZ" + size.to_bytes(2, "little") + bytes(28) + body)
noise("vzengine.dat", 900_000)
noise("vzdos.ovl", 560_000)
noise("utility.hlp", 380_000)
noise("tutorial.dat", 1_150_000)
noise("example1.vzd", 60_000)
noise("example2.vzd", 45_000)
dos_program("vzdos.exe", 48_000)
dos_program("vzcopy.com", 12_000)
words = "varnok file engine record index volume archive checker converter viewer tutorial".split()
with open(f"{p}/manual.txt", "w", newline="\r\n") as f:
    f.write("VARNOK 2.2 Manual\n\n")
    for chapter in range(1, 41):
        f.write(f"Chapter {chapter}\n\n")
        for _ in range(60):
            f.write(" ".join(rnd.choice(words) for _ in range(12)) + ".\n")
        f.write("\n")
with open(f"{p}/readme.txt", "w", newline="\r\n") as f:
    f.write("VARNOK 2.2\n\nThank you for installing VARNOK. Start it from the VARNOK group of the Start menu.\n")
with open(f"{p}/version.txt", "w", newline="\r\n") as f:
    f.write("VARNOK Version 2.2.0\n")
PY
