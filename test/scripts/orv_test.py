#!/usr/bin/env python3
"""Checks scripts/orv on a copy of its tree with a given binary standing in for the build.

Up to date, the script runs the binary at once, under the name orv, through a symbolic link
too, and a long argument list costs no more than a short one; a source newer than the binary
sends it to the build (a stand-in cmake here) first.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    binary = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix="orv-script-") as folder:
        tree = os.path.join(folder, "tree")
        os.makedirs(os.path.join(tree, "scripts"))
        for name in ("orv", "lib.sh"):
            shutil.copy2(os.path.join(ROOT, "scripts", name), os.path.join(tree, "scripts", name))
        os.makedirs(os.path.join(tree, "src"))
        os.makedirs(os.path.join(tree, "cmake"))
        for name in ("src/a.cpp", "cmake/sources.cmake", "CMakeLists.txt"):
            with open(os.path.join(tree, name), "w") as handle:
                handle.write("\n")
        release = os.path.join(tree, "build", "release")
        os.makedirs(release)
        shutil.copy(binary, os.path.join(release, "orv"))
        past = time.time() - 100
        for name in ("src/a.cpp", "cmake/sources.cmake", "CMakeLists.txt"):
            os.utime(os.path.join(tree, name), (past, past))

        # A stand-in cmake notes each call; finding it called means the script built.
        tools = os.path.join(folder, "tools")
        os.makedirs(tools)
        calls = os.path.join(folder, "calls")
        with open(os.path.join(tools, "cmake"), "w") as handle:
            handle.write('#!/bin/sh\necho "$*" >> "%s"\n' % calls)
        os.chmod(os.path.join(tools, "cmake"), 0o755)

        link = os.path.join(folder, "elsewhere", "orv")
        os.makedirs(os.path.dirname(link))
        os.symlink(os.path.join(tree, "scripts", "orv"), link)

        data = os.path.join(folder, "data")
        env = dict(os.environ)
        env.update({
            "PATH": tools + os.pathsep + env.get("PATH", ""),
            "HOME": folder,
            "ORVRC": os.path.join(folder, "orvrc"),
            "ORVDATA": data,
        })
        with open(env["ORVRC"], "w") as handle:
            handle.write("confirmation=off\nverbose=header\n")

        def run(script, *args):
            return subprocess.run([script, *args], env=env, capture_output=True, text=True,
                                  cwd=folder, check=False)

        run(os.path.join(release, "orv"), "add", "Something")

        for script in (os.path.join(tree, "scripts", "orv"), link):
            result = run(script)
            if "[orv next]" not in result.stderr.splitlines():
                failures.append(f"{script}: stderr {result.stderr!r}")
        if os.path.exists(calls):
            failures.append("an up-to-date binary was built: " + open(calls).read())

        # The argument list reaches the binary whole.
        words = [f"w{i}" for i in range(20000)]
        result = run(link, "rc.verbose=nothing", "count", "Something", *words)
        if result.stdout != "0\n" or result.stderr:
            failures.append(f"long list: {result.stdout[:80]!r} {result.stderr[:200]!r}")

        # A newer source sends the script to the build first.
        os.utime(os.path.join(tree, "src", "a.cpp"))
        run(link, "_version")
        if not os.path.exists(calls) or "--build" not in open(calls).read():
            failures.append("a newer source did not start a build")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
