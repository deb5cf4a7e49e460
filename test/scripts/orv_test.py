#!/usr/bin/env python3
"""Checks scripts/orv on a copy of its tree with a given binary standing in for the build.

Up to date, the script runs the binary at once and silently, under the name orv, through a
symbolic link too, and a long argument list costs no more than a short one; a source newer than
the binary, or no binary, sends it to the build (a stand-in cmake here) first, which it announces
in one line; a failed build shows the end of its log and stops the run.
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
        # It builds by copying the binary; with FAIL set, it fails after many lines of output.
        with open(os.path.join(tools, "cmake"), "w") as handle:
            handle.write(f"""#!/bin/sh
echo "$*" >> "{calls}"
if [ -n "$FAIL" ]; then
  for n in $(seq 1 80); do echo "build line $n"; done
  exit 2
fi
case "$*" in *--build*) cp "{binary}" "{release}/orv" ;; esac
""")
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

        # Up to date, the script says nothing of its own.
        for script in (os.path.join(tree, "scripts", "orv"), link):
            lines = run(script).stderr.splitlines()
            if "[orv next]" not in lines or any(line.startswith("orv: ") for line in lines):
                failures.append(f"{script}: stderr {lines!r}")
        if os.path.exists(calls):
            failures.append("an up-to-date binary was built: " + open(calls).read())

        # The argument list reaches the binary whole.
        words = [f"w{i}" for i in range(20000)]
        result = run(link, "rc.verbose=nothing", "count", "Something", *words)
        if result.stdout != "0\n" or result.stderr:
            failures.append(f"long list: {result.stdout[:80]!r} {result.stderr[:200]!r}")

        def built(result, name, announced):
            calls_made = open(calls).read() if os.path.exists(calls) else ""
            if "--build" not in calls_made:
                failures.append(f"{name}: no build started")
            lines = result.stderr.splitlines()
            if len(lines) != 1 or announced not in lines[0] or "build/release.log" not in lines[0]:
                failures.append(f"{name}: the build was not announced in one line: {lines!r}")
            if result.stdout != "2.5.0\n":
                failures.append(f"{name}: the binary did not run after it: {result.stdout!r}")
            os.remove(calls)

        # A newer source sends the script to the build first, with the job count asked for.
        os.utime(os.path.join(tree, "src", "a.cpp"))
        result = run(link, "_version")
        built(result, "newer source", "rebuilding")
        env["ORV_JOBS"] = "3"
        os.utime(os.path.join(tree, "src", "a.cpp"), (time.time() + 10, time.time() + 10))
        result = run(link, "_version")
        if "3 jobs" not in result.stderr or "-j3" not in open(calls).read():
            failures.append(f"ORV_JOBS=3: {result.stderr!r}")
        os.remove(calls)

        # Without a binary, the first build says that it takes a while.
        os.remove(os.path.join(release, "orv"))
        result = run(link, "_version")
        built(result, "first build", "the first build takes a few minutes")

        # A failed build shows the end of its log and exits non-zero, running nothing.
        os.utime(os.path.join(tree, "src", "a.cpp"), (time.time() + 20, time.time() + 20))
        env["FAIL"] = "1"
        result = run(link, "_version")
        lines = result.stderr.splitlines()
        if (result.returncode == 0 or result.stdout or "build line 80" not in lines
                or "build line 1" in lines or "build failed" not in lines[-1]):
            failures.append(f"failed build: {result.returncode} {result.stdout!r} {lines!r}")
        del env["FAIL"]

        # A job count that is not one refuses to build.
        env["ORV_JOBS"] = "many"
        result = run(link, "_version")
        if result.returncode == 0 or "ORV_JOBS" not in result.stderr:
            failures.append(f"ORV_JOBS=many: {result.returncode} {result.stderr!r}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
