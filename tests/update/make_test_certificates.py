#!/usr/bin/env python3
"""Code-signing certificates for the Windows launch tests, one PEM key and one PEM chain
(leaf, then the test CA) per name, and the leaf's SHA-256 as hex (what a build pins):

  good        the publisher: "Korven Audio", issued by the test CA, code-signing use
  samename    the same subject and issuer under another key
  noeku       the publisher's name without the code-signing use
  expired     the publisher's name, valid only in 2020
  selfsigned  the publisher's name, signed by its own key
  cnnul       common name "Korven Audio" + NUL + "Evil"
  oonly       no common name, organisation "Korven Audio"
Usage: make_test_certificates.py <out dir>"""
import datetime
import hashlib
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import rsa
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

out = sys.argv[1]
PUBLISHER = "Korven Audio"
now = datetime.datetime.now(datetime.timezone.utc)


def key():
    return rsa.generate_private_key(public_exponent=65537, key_size=2048)


def name(**parts):
    oids = {"cn": NameOID.COMMON_NAME, "o": NameOID.ORGANIZATION_NAME}
    return x509.Name([x509.NameAttribute(oids[k], v) for k, v in parts.items()])


def certificate(subject, subject_key, issuer, issuer_key, eku=True, start=None, end=None, ca=False):
    b = (x509.CertificateBuilder().subject_name(subject).issuer_name(issuer)
         .public_key(subject_key.public_key()).serial_number(x509.random_serial_number())
         .not_valid_before(start or now - datetime.timedelta(days=1))
         .not_valid_after(end or now + datetime.timedelta(days=3650))
         .add_extension(x509.BasicConstraints(ca=ca, path_length=None), critical=True))
    if ca:
        b = b.add_extension(x509.KeyUsage(False, False, False, False, False, True, True, False, False), critical=True)
    else:
        b = b.add_extension(x509.KeyUsage(True, False, False, False, False, False, False, False, False), critical=True)
        if eku:
            b = b.add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.CODE_SIGNING]), critical=False)
    return b.sign(issuer_key, hashes.SHA256())


ca_key = key()
ca_name = name(cn="Korven Test Code Signing CA")
ca = certificate(ca_name, ca_key, ca_name, ca_key, ca=True)
publisher = name(cn=PUBLISHER)

made = {}
good_key = key()
made["good"] = (good_key, certificate(publisher, good_key, ca_name, ca_key), True)
k = key()
made["samename"] = (k, certificate(publisher, k, ca_name, ca_key), True)
k = key()
made["noeku"] = (k, certificate(publisher, k, ca_name, ca_key, eku=False), True)
k = key()
made["expired"] = (k, certificate(publisher, k, ca_name, ca_key,
                                  start=datetime.datetime(2020, 1, 1, tzinfo=datetime.timezone.utc),
                                  end=datetime.datetime(2020, 12, 31, tzinfo=datetime.timezone.utc)), True)
k = key()
made["selfsigned"] = (k, certificate(publisher, k, publisher, k), False)
k = key()
made["cnnul"] = (k, certificate(name(cn=PUBLISHER + "\0Evil"), k, ca_name, ca_key), True)
k = key()
made["oonly"] = (k, certificate(name(o=PUBLISHER), k, ca_name, ca_key), True)

pem = serialization.Encoding.PEM
for who, (k, cert, chained) in made.items():
    with open(f"{out}/{who}.key", "wb") as f:
        f.write(k.private_bytes(pem, serialization.PrivateFormat.TraditionalOpenSSL, serialization.NoEncryption()))
    with open(f"{out}/{who}.pem", "wb") as f:
        f.write(cert.public_bytes(pem) + (ca.public_bytes(pem) if chained else b""))
    with open(f"{out}/{who}.sha256", "w") as f:
        f.write(hashlib.sha256(cert.public_bytes(serialization.Encoding.DER)).hexdigest())
with open(f"{out}/ca.pem", "wb") as f:
    f.write(ca.public_bytes(pem))
