#!/usr/bin/env python3
"""Checks what scripts/test prints, on a copy of its tree with stand-in tools.

Stand-ins for cmake, ctest, clang-format, git and dpkg-query note their calls and pass or fail as
the environment asks. A run prints one line per stage and a verdict that counts the tests run;
the whole output goes to build/test.log; a failing test shows its own output, a failing build
the end of its output, and the verdict names the stage; ORV_TEST_VERBOSE=1 shows everything.
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# ctest: three tests pass, unless the build folder is the one CTEST_FAIL names, where one fails.
CTEST = r"""#!/usr/bin/env python3
import os, sys
args = sys.argv[1:]
junit = args[args.index("--output-junit") + 1]
with open(os.environ["CALLS"], "a") as calls:
    calls.write("ctest %s threshold=%s %s\n" % (os.path.basename(os.getcwd()),
                os.environ.get("ORV_PARALLEL_THRESHOLD", "-"), " ".join(args)))
failing = os.environ.get("CTEST_FAIL") == os.path.basename(os.getcwd())
cases = ['<testcase name="Fine.%d" status="run"><system-out>fine output %d</system-out></testcase>'
         % (n, n) for n in range(3)]
if failing:
    cases.append('<testcase name="cli/x/broken.t" status="fail"><failure message="Failed"/>'
                 '<system-out>expected: a\nactual: b</system-out></testcase>')
with open(junit, "w") as handle:
    handle.write('<?xml version="1.0"?><testsuite tests="%d">%s</testsuite>'
                 % (len(cases), "".join(cases)))
print("ctest chatter")
sys.exit(8 if failing else 0)
"""

# cmake: a build of the folder BUILD_FAIL names fails after many lines; a build makes each
# target it names an executable under fuzz/, where scripts/fuzz looks for its targets.
CMAKE = r"""#!/bin/sh
echo "cmake $*" >> "$CALLS"
[ "$1" = --build ] || exit 0
folder=$2
echo "building $folder"
if [ "$(basename "$folder")" = "$BUILD_FAIL" ]; then
  for n in $(seq 1 100); do echo "compiling $n"; done
  echo "a.cpp:1: error: broken"
  exit 2
fi
mkdir -p "$folder/fuzz"
for target in "$@"; do
  printf '#!/bin/sh\necho fuzzing\n' > "$folder/fuzz/$target"
  chmod +x "$folder/fuzz/$target"
done
"""

TOOLS = {
    "ctest": CTEST,
    "cmake": CMAKE,
    "clang-format": "#!/bin/sh\nexit 0\n",
    "git": "#!/bin/sh\necho src/a.cpp\n",
    "dpkg-query": "#!/bin/sh\necho 'install ok installed'\n",
}


def write(path, text, executable=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as handle:
        handle.write(text)
    if executable:
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="orv-test-script-") as folder:
        tree = os.path.join(folder, "tree")
        for name in ("test", "lib.sh", "fuzz"):
            write(os.path.join(tree, "scripts", name), "")
            shutil.copy2(os.path.join(ROOT, "scripts", name), os.path.join(tree, "scripts", name))
        for name in ("json_fuzz", "task_fuzz"):
            write(os.path.join(tree, "fuzz", name + ".cpp"), "\n")
        tools = os.path.join(folder, "tools")
        for name, text in TOOLS.items():
            write(os.path.join(tools, name), text, executable=True)
        calls = os.path.join(folder, "calls")
        log = os.path.join(tree, "build", "test.log")

        def run(**variables):
            if os.path.exists(calls):
                os.remove(calls)
            env = dict(os.environ)
            for name in ("ORV_JOBS", "ORV_TEST_VERBOSE", "ORV_PARALLEL_THRESHOLD"):
                env.pop(name, None)
            env.update({"PATH": tools + os.pathsep + env.get("PATH", ""), "CALLS": calls,
                        "ORV_FUZZ_SECONDS": "1"})
            env.update(variables)
            result = subprocess.run([os.path.join(tree, "scripts", "test")], env=env, cwd=tree,
                                    capture_output=True, text=True, check=False)
            made = open(calls).read().splitlines() if os.path.exists(calls) else []
            return result, result.stdout.splitlines(), made

        def expect(name, condition, result):
            if not condition:
                failures.append(f"{name}: exit {result.returncode}\n{result.stdout}"
                                f"stderr: {result.stderr}")

        # Everything passes: one line per stage, then the verdict with the count of tests.
        result, lines, made = run(ORV_JOBS="3")
        expect("passing run", result.returncode == 0 and len(lines) == 7
               and "build/test.log" in lines[0] and "3 jobs" in lines[0]
               and all(line.startswith(f"[{n}/5] ") and "passed" in line
                       for n, line in zip(range(1, 6), lines[1:6]))
               and lines[-1].startswith("scripts/test: passed: all 5 stages, 12 tests and 2 fuzz"
                                        " targets, in "), result)
        expect("stage output in the log", "ctest chatter" in open(log).read()
               and "fine output" not in result.stdout, result)
        # The optimised case files run twice, the second time with the pool on every folder.
        optimised = [call for call in made if call.startswith("ctest test-release")]
        expect("pooled run", [call.split()[2] for call in optimised]
               == ["threshold=-", "threshold=0"] and all("-L cli" in c for c in optimised), result)
        expect("ORV_JOBS", all("-j3" in call for call in made if "--build" in call), result)

        # A failing test: its own output, not the others', and the verdict names the stage.
        result, lines, made = run(CTEST_FAIL="test-release")
        expect("failing test", result.returncode != 0 and "actual: b" in lines
               and "fine output 1" not in result.stdout
               and lines[-1].startswith("scripts/test: FAILED at stage 3 of 5")
               and not any("tsan" in call for call in made), result)

        # A failing build: the end of its output.
        result, lines, made = run(BUILD_FAIL="test")
        expect("failing build", result.returncode != 0 and "a.cpp:1: error: broken" in lines
               and "compiling 1" not in lines
               and lines[-1].startswith("scripts/test: FAILED at stage 2 of 5"), result)

        # The full output on the terminal when asked for.
        result, lines, made = run(ORV_TEST_VERBOSE="1")
        expect("verbose run", result.returncode == 0 and "ctest chatter" in lines
               and lines[-1].startswith("scripts/test: passed"), result)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
