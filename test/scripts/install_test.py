#!/usr/bin/env python3
"""Checks that installing a build puts the program, and only the program, under the prefix."""

import os
import subprocess
import sys
import tempfile


def main():
    cmake, build = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="orv-install-") as prefix:
        subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        installed = sorted(os.path.relpath(os.path.join(folder, name), prefix)
                           for folder, _, names in os.walk(prefix) for name in names)
        if installed != ["bin/orv"]:
            print(f"installed: {installed}")
            return 1
        program = os.path.join(prefix, "bin", "orv")
        version = subprocess.run([program, "--version"], capture_output=True, text=True,
                                 check=False)
        if version.stdout != "2.5.0\n":
            print(f"{program} --version: {version.stdout!r} {version.stderr!r}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
