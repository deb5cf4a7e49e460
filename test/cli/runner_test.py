#!/usr/bin/env python3
"""Runs run.py on the small bad case files in runner-cases/ and checks what it reports."""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "runner-cases")


def runner(name, timeout):
    path = os.path.join(CASES, name)
    result = subprocess.run(
        [sys.executable, os.path.join(HERE, "run.py"), "--binary", sys.argv[1],
         "--timeout", str(timeout), path],
        capture_output=True, text=True, timeout=60,
    )
    return path, result


def main():
    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)

    path, result = runner("no-commands.case", 10)
    expect(result.returncode == 1, f"no commands: exit {result.returncode}")
    expect(result.stdout == f"{path}: no commands (a case file needs at least one '$ ' line)\n",
           f"no commands: output {result.stdout!r}")
    expect(result.stderr == "", f"no commands: errors {result.stderr!r}")

    started = time.monotonic()
    path, result = runner("timeout.case", 1)
    elapsed = time.monotonic() - started
    expect(result.returncode == 1, f"timeout: exit {result.returncode}")
    expect(result.stdout == f"{path}:5: $ sleep 30 & wait\ntimed out after 1 s\n\n"
           f"{path}: 2 of 3 commands as expected\n", f"timeout: output {result.stdout!r}")
    expect("Traceback" not in result.stderr, f"timeout: errors {result.stderr!r}")
    expect(elapsed < 20, f"timeout: the runner waited {elapsed:.0f} s for the killed command")

    path, result = runner("mismatch.case", 10)
    expect(result.returncode == 1, f"mismatch: exit {result.returncode}")
    expect(result.stdout.startswith(f"{path}:1: $ echo actual; echo oops >&2; exit 3\n"
                                    "stdout differs:\n"), f"mismatch: output {result.stdout!r}")
    expect("-expected\n+actual\n" in result.stdout, f"mismatch: output {result.stdout!r}")
    expect("+oops\n" in result.stdout, f"mismatch: output {result.stdout!r}")
    expect("exit status 3, expected 0\n" in result.stdout, f"mismatch: output {result.stdout!r}")

    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
