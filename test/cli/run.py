#!/usr/bin/env python3
"""Runs end-to-end case files against the real orv binary.

A case file is a sequence of commands, each followed by what it must print:

    # a comment (ignored)
    $ orv add Buy milk          a command, run by bash in the case's folder
    < yes                       a line fed to its standard input
    Created task 1.             a line of standard output, exactly
    ! Some error.               a line of standard error, exactly
    [exit 2]                    its exit status (0 when absent)

Inside expected lines, {{regex}} matches a part that varies. A line that would begin with one
of "$ ", "< ", "! ", "#" or "[exit" as output is written with a leading backslash. Each file
runs in a fresh folder with HOME, ORVRC, ORVDATA, TZ=UTC and LC_ALL=C pinned, and the clock
pinned by ORV_NOW; CASEDIR names the case file's own folder, for helper scripts kept beside
it. A command may set its own variables in front of it. The variable KEEP=1 keeps the folder
for a look afterwards. A file without commands is refused, and a command that outlives
--timeout seconds is killed with everything it started and counts as a failure.
"""

import argparse
import difflib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

DEFAULT_NOW = "1781524800"  # 2026-06-15 12:00:00 UTC
DEFAULT_TIMEOUT = 120


class Case:
    def __init__(self, line_number, command):
        self.line_number = line_number
        self.command = command
        self.stdin = []
        self.stdout = []
        self.stderr = []
        self.status = 0


def unescape(text):
    return text[1:] if text.startswith("\\") else text


def parse(path):
    cases = []
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            line = raw.rstrip("\n")
            if line.startswith("$ "):
                cases.append(Case(number, line[2:]))
                continue
            if line.startswith("#"):
                continue
            if not cases:
                if line.strip():
                    raise SystemExit(f"{path}:{number}: expected a command first")
                continue
            case = cases[-1]
            if line.startswith("< ") or line == "<":
                case.stdin.append(line[2:])
            elif line.startswith("! ") or line == "!":
                case.stderr.append(unescape(line[2:]))
            elif re.fullmatch(r"\[exit -?\d+\]", line):
                case.status = int(line[6:-1])
            else:
                case.stdout.append(unescape(line))
    return cases


def line_matches(expected, actual):
    if "{{" not in expected:
        return expected == actual
    pattern = ""
    rest = expected
    while "{{" in rest:
        before, _, after = rest.partition("{{")
        inner, _, rest = after.partition("}}")
        pattern += re.escape(before) + "(?:" + inner + ")"
    pattern += re.escape(rest)
    return re.fullmatch(pattern, actual) is not None


def compare(expected, actual):
    if len(expected) == len(actual) and all(
        line_matches(e, a) for e, a in zip(expected, actual)
    ):
        return None
    return "\n".join(
        difflib.unified_diff(expected, actual, "expected", "actual", lineterm="")
    )


def environment(folder, binary, casedir):
    env = {
        "CASEDIR": casedir,
        "PATH": os.path.dirname(os.path.abspath(binary)) + os.pathsep + os.environ.get("PATH", ""),
        "HOME": os.path.join(folder, "home"),
        "ORVRC": os.path.join(folder, "orvrc"),
        "ORVDATA": os.path.join(folder, "data"),
        "TZ": "UTC",
        "LC_ALL": "C",
        "ORV_NOW": DEFAULT_NOW,
    }
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "ORV_PARALLEL_THRESHOLD", "TMPDIR"):
        if name in os.environ:
            env[name] = os.environ[name]
    return env


def split_lines(data):
    text = data.decode("utf-8", errors="replace")
    if text.endswith("\n"):
        text = text[:-1]
    return text.split("\n") if text else []


def execute(command, folder, env, stdin, timeout):
    """The exit status, output and error output of the command; None when it timed out."""
    # A session of its own, so that a timeout kills what the command started too: a child left
    # holding the pipes would keep the runner waiting.
    process = subprocess.Popen(
        ["bash", "-c", command],
        cwd=folder,
        env=env,
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        start_new_session=True,
    )
    try:
        stdout, stderr = process.communicate(stdin, timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        return None
    return process.returncode, stdout, stderr


def run(path, binary, timeout=DEFAULT_TIMEOUT):
    cases = parse(path)
    if not cases:
        print(f"{path}: no commands (a case file needs at least one '$ ' line)")
        return 1
    folder = tempfile.mkdtemp(prefix="orv-cli-")
    os.makedirs(os.path.join(folder, "home"))
    env = environment(folder, binary, os.path.dirname(os.path.abspath(path)))
    failures = 0
    try:
        for case in cases:
            stdin = "".join(line + "\n" for line in case.stdin).encode()
            result = execute(case.command, folder, env, stdin, timeout)
            problems = []
            if result is None:
                problems.append(f"timed out after {timeout:g} s")
            else:
                status, stdout, stderr = result
                for stream, expected, actual in (
                    ("stdout", case.stdout, split_lines(stdout)),
                    ("stderr", case.stderr, split_lines(stderr)),
                ):
                    diff = compare(expected, actual)
                    if diff:
                        problems.append(f"{stream} differs:\n{diff}")
                if status != case.status:
                    problems.append(f"exit status {status}, expected {case.status}")
            if problems:
                failures += 1
                print(f"{path}:{case.line_number}: $ {case.command}")
                for problem in problems:
                    print(problem)
                print()
    finally:
        if os.environ.get("KEEP") == "1":
            print(f"kept {folder}")
        else:
            shutil.rmtree(folder, ignore_errors=True)
    print(f"{path}: {len(cases) - failures} of {len(cases)} commands as expected")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--timeout", type=float, default=DEFAULT_TIMEOUT,
                        help="seconds a command may run (default %(default)s)")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    status = 0
    for path in args.files:
        status |= run(path, args.binary, args.timeout)
    sys.exit(status)


if __name__ == "__main__":
    main()
