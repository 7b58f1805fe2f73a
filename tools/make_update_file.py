#!/usr/bin/env python3
"""Makes a software update file as the unit takes it from a card or its download folder.

    tools/make_update_file.py OUT.BIN --key KEY.pem --model NAME --version N [options]

The file is an image of --size bytes in all: the signed part, whose last 512 bytes hold the
trailer (NUL-terminated "key=value" strings ended by an empty one), then a 128-byte RSA
signature with SHA-1 of the signed part, made by `openssl dgst -sha1 -sign`. A key file that
does not exist is made first (`openssl genrsa`, 1024 bits), with its public half in PEM form
beside it as PublicKey.key (or --public), the file the unit reads from /usr/tessix/sbin/.

Options: --at 512 puts the trailer at file offset S - 512 instead of S - 640; --unsigned leaves
the signature as zero bytes; --entry KEY=VALUE adds a further trailer string.
"""

import argparse
import os
import subprocess
import sys

TAIL = 640
SIGNATURE = 128


def run(args, data=None):
    return subprocess.run(args, input=data, stdout=subprocess.PIPE, check=True).stdout


def make_key(key, public):
    if not os.path.exists(key):
        run(["openssl", "genrsa", "-out", key, "1024"])
    if not os.path.exists(public):
        run(["openssl", "rsa", "-in", key, "-pubout", "-out", public])


def signed_part(size, at, entries):
    image = bytearray((i * 7 + (i >> 9)) & 0xFF for i in range(size - TAIL))
    trailer = b"".join(e.encode() + b"\0" for e in entries) + b"\0"
    tail = bytearray(TAIL - SIGNATURE)
    start = TAIL - at
    if start + len(trailer) > len(tail):
        sys.exit("the trailer does not fit")
    tail[start:start + len(trailer)] = trailer
    return bytes(image + tail)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("out")
    p.add_argument("--key", required=True, help="private key (PEM), made when missing")
    p.add_argument("--public", help="public key file to make beside it (default: PublicKey.key there)")
    p.add_argument("--model", help='model name, or "all"')
    p.add_argument("--version", help="version x 1000, as 1010 for 1.010")
    p.add_argument("--entry", action="append", default=[], help="further KEY=VALUE string")
    p.add_argument("--size", type=int, default=4096)
    p.add_argument("--at", type=int, choices=(640, 512), default=640)
    p.add_argument("--unsigned", action="store_true")
    a = p.parse_args()
    if a.size < TAIL:
        sys.exit("an update file has %d bytes at least" % TAIL)
    public = a.public or os.path.join(os.path.dirname(os.path.abspath(a.key)), "PublicKey.key")
    make_key(a.key, public)
    entries = []
    if a.model is not None:
        entries.append("model=" + a.model)
    if a.version is not None:
        entries.append("version=" + a.version)
    entries += a.entry
    data = signed_part(a.size, a.at, entries)
    if a.unsigned:
        signature = bytes(SIGNATURE)
    else:
        signature = run(["openssl", "dgst", "-sha1", "-sign", a.key], data)
        if len(signature) != SIGNATURE:
            sys.exit("the key must be of 1024 bits")
    with open(a.out, "wb") as f:
        f.write(data + signature)


if __name__ == "__main__":
    main()
