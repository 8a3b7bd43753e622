#!/usr/bin/python3
# Encrypts a workbook file with an open password the way a spreadsheet program does (agile
# encryption: SHA-512, AES-256-CBC, 100,000 rounds, in a compound file), then has msoffcrypto-tool
# decrypt the result and compare it with the input, so that a fixture is only used once a decryptor
# of its own has read it back.
#
#   encrypt_workbook.py PLAIN ENCRYPTED PASSWORD [changed|spins=N]
#
# With "changed" the file is changed after it was written, as someone without the key may change it:
# a block is added to its encrypted package beyond the workbook's size, so that the package still
# decrypts to the workbook but the integrity code no longer fits it.
import base64
import hashlib
import hmac
import io
import os
import struct
import sys

import gi

gi.require_version("Gsf", "1")
from gi.repository import Gsf  # noqa: E402
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes  # noqa: E402
import msoffcrypto  # noqa: E402

SPIN = 100000
SEGMENT = 4096


def sha512(data):
    return hashlib.sha512(data).digest()


def aes_cbc(key, iv, data):
    enc = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return enc.update(data) + enc.finalize()


def padded(data, size):
    return data + b"\0" * (-len(data) % size)


def fitted(data, size):
    return data[:size] if len(data) >= size else data + b"\x36" * (size - len(data))


def main(plain_path, out_path, password, change=""):
    global SPIN
    if change.startswith("spins="):  # a key derivation of N rounds, not the 100,000 programs write
        SPIN = int(change[len("spins="):])
    key_salt, pw_salt, secret, verifier, hmac_key = (os.urandom(n) for n in (16, 16, 32, 16, 64))
    h = sha512(pw_salt + password.encode("utf-16le"))
    for i in range(SPIN):
        h = sha512(struct.pack("<I", i) + h)

    def password_key(block):
        return fitted(sha512(h + bytes.fromhex(block)), 32)

    def secret_iv(block):
        return fitted(sha512(key_salt + block), 16)

    enc_input = aes_cbc(password_key("fea7d2763b4b9e79"), pw_salt, verifier)
    enc_hash = aes_cbc(password_key("d7aa0f6d3061344e"), pw_salt, padded(sha512(verifier), 16))
    enc_key = aes_cbc(password_key("146e0be7abacd0d6"), pw_salt, secret)

    data = open(plain_path, "rb").read()
    package = struct.pack("<Q", len(data))
    for n, at in enumerate(range(0, len(data), SEGMENT)):
        package += aes_cbc(secret, secret_iv(struct.pack("<I", n)), padded(data[at:at + SEGMENT], 16))
    enc_hmac_key = aes_cbc(secret, secret_iv(bytes.fromhex("5fb2ad010cb9e1f6")), hmac_key)
    enc_hmac_value = aes_cbc(secret, secret_iv(bytes.fromhex("a0677f02b22c8433")),
                             hmac.new(hmac_key, package, hashlib.sha512).digest())

    if change == "changed":
        package += os.urandom(16)

    def b64(b):
        return base64.b64encode(b).decode()

    params = ('saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" '
              'cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512"')
    xml = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
           '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
           'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
           f'<keyData {params} saltValue="{b64(key_salt)}"/>'
           f'<dataIntegrity encryptedHmacKey="{b64(enc_hmac_key)}" encryptedHmacValue="{b64(enc_hmac_value)}"/>'
           '<keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
           f'<p:encryptedKey spinCount="{SPIN}" {params} saltValue="{b64(pw_salt)}" '
           f'encryptedVerifierHashInput="{b64(enc_input)}" encryptedVerifierHashValue="{b64(enc_hash)}" '
           f'encryptedKeyValue="{b64(enc_key)}"/></keyEncryptor></keyEncryptors></encryption>')
    info = struct.pack("<HHI", 4, 4, 0x40) + xml.encode()

    sink = Gsf.OutputStdio.new(out_path)
    ole = Gsf.OutfileMSOle.new(sink)
    for name, content in (("EncryptionInfo", info), ("EncryptedPackage", package)):
        child = ole.new_child(name, False)
        child.write(content)
        child.close()
    ole.close()

    # msoffcrypto-tool takes no empty password: such a file is checked by the test that reads it.
    if not password:
        return
    with open(out_path, "rb") as f:
        office = msoffcrypto.OfficeFile(f)
        office.load_key(password=password)
        back = io.BytesIO()
        office.decrypt(back)
    if back.getvalue() != data:
        sys.exit("the encrypted file does not decrypt to the workbook")


if __name__ == "__main__":
    main(*sys.argv[1:5])
