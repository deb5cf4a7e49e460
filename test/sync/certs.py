#!/usr/bin/env python3
"""Makes the certificates of the sync tests in a folder: a CA, a server certificate for
localhost, one for another name, a self-signed one, and a client certificate, each with its key.
They are made afresh for every run and never kept. Usage: certs.py FOLDER
"""

import os
import subprocess
import sys


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True)


def make_certificates(folder):
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Orvane Test CA", cwd=folder)

    def signed(name, subject, alt):
        openssl("req", *ec, "-keyout", f"{name}.key", "-out", f"{name}.csr", "-subj", subject,
                cwd=folder)
        with open(os.path.join(folder, f"{name}.ext"), "w") as handle:
            handle.write(f"subjectAltName={alt}\n" if alt else "basicConstraints=CA:FALSE\n")
        openssl("x509", "-req", "-in", f"{name}.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                "-CAcreateserial", "-out", f"{name}.pem", "-days", "2", "-extfile",
                f"{name}.ext", cwd=folder)

    signed("server", "/CN=localhost", "DNS:localhost,IP:127.0.0.1")
    signed("other", "/CN=other.example", "DNS:other.example")
    signed("client", "/CN=client", None)
    openssl("req", "-x509", *ec, "-keyout", "self.key", "-out", "self.pem", "-days", "2",
            "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost", cwd=folder)


if __name__ == "__main__":
    os.makedirs(sys.argv[1], exist_ok=True)
    make_certificates(sys.argv[1])
