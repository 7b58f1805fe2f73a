#!/usr/bin/python3
"""Decrypts remote link records with python3-cryptography (AES-128-CBC, zero initial vector).

Each line of the file: key, record and the plaintext the record must hold, all in hex.
Exits 1 naming the first record that does not decrypt to its plaintext.
"""
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def main(path):
    count = 0
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if not line.strip():
                continue
            key, record, plain = (bytes.fromhex(x) for x in line.split())
            decryptor = Cipher(algorithms.AES(key), modes.CBC(bytes(16))).decryptor()
            got = decryptor.update(record) + decryptor.finalize()
            if got != plain:
                print(f"line {number}: decrypts to {got.hex()}, expected {plain.hex()}")
                return 1
            count += 1
    print(f"{count} records decrypted")
    return 0 if count else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
