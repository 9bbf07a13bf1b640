#!/usr/bin/env python3
"""Checks how the tests are split into tiers, and the word scripts/test takes for one.

Every test carries exactly one label, its kind (KINDS below); `scripts/test quick` runs
the QUICK_KINDS, and no test of those runs a script that starts a display server (Xvfb),
so the quick tier needs no display, no Wine and no DAW.

    check_tiers.py labels <ctest> <build folder>    the labels of every test of a build tree
    check_tiers.py usage <scripts/test>             an unknown word, or two, is refused with
                                                    the usage and exit code 2
"""
import json
import os
import re
import signal
import subprocess
import sys

KINDS = {"unit", "host", "net", "check", "window", "daw"}
QUICK_KINDS = {"unit", "host", "net", "check"}
TIERS = ["quick", "linux", "windows", "release", "sanitize", "fuzz"]


def labels_of(test):
    for prop in test.get("properties", []):
        if prop["name"] == "LABELS":
            return list(prop["value"])
    return []


def starts_a_display(argument, depth=0):
    """A script of the tree that starts Xvfb (window and DAW tests run under one), itself
    or in a script beside it that it sources."""
    if depth > 3 or not argument.endswith(".sh") or not os.path.isfile(argument):
        return False
    with open(argument, encoding="utf-8", errors="replace") as script:
        text = script.read()
    if "Xvfb" in text:
        return True
    sourced = re.findall(r"^\s*(?:source|\.)\s+.*?([\w.-]+\.sh)\b", text, re.MULTILINE)
    here = os.path.dirname(argument)
    return any(starts_a_display(os.path.join(here, name), depth + 1) for name in sourced)


def label_faults(tests):
    faults = []
    for test in tests:
        name = test["name"]
        labels = labels_of(test)
        if len(labels) != 1 or labels[0] not in KINDS:
            faults.append(f"{name}: needs exactly one label of {sorted(KINDS)}, has {labels}")
            continue
        if labels[0] in QUICK_KINDS:
            for argument in test.get("command", []):
                if starts_a_display(argument):
                    faults.append(f"{name}: labelled {labels[0]}, a quick kind, but runs "
                                  f"{os.path.basename(argument)}, which starts a display")
    return faults


def check_labels(ctest, build):
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                             capture_output=True, text=True, timeout=300)
    if listing.returncode != 0:
        print(listing.stderr)
        print(f"FAIL: ctest could not list the tests of {build}")
        return 1
    tests = json.loads(listing.stdout)["tests"]
    faults = label_faults(tests)
    quick = [test for test in tests if set(labels_of(test)) & QUICK_KINDS]
    if not quick:
        faults.append(f"no test is of a quick kind ({sorted(QUICK_KINDS)})")
    for fault in faults:
        print(f"FAIL: {fault}")
    print(f"{len(tests)} tests, {len(quick)} of them quick, {len(faults)} faults")
    return 1 if faults else 0


def run_script(script, arguments):
    """Runs scripts/test; a word it wrongly took for a tier would start a build, so a
    run that does not end at once is stopped with everything it started."""
    process = subprocess.Popen([script] + arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               stdin=subprocess.DEVNULL, text=True, start_new_session=True)
    try:
        out, err = process.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        return None, "", ""
    return process.returncode, out, err


def check_usage(script):
    faults = []
    for arguments in (["no-such-tier"], ["Quick"], ["quick", "linux"], [""]):
        code, out, err = run_script(script, arguments)
        shown = " ".join(repr(a) for a in arguments)
        if code is None:
            faults.append(f"{shown}: still running after 30 s, so it was taken for a tier")
            continue
        if code != 2:
            faults.append(f"{shown}: exit code {code}, not 2")
        if "== " in out or "== " in err:
            faults.append(f"{shown}: started a step: {(out + err).strip()[:200]}")
        missing = [tier for tier in TIERS if tier not in err]
        if not err.lower().startswith("usage") or missing:
            faults.append(f"{shown}: no usage on the error stream naming every tier (missing {missing}): "
                          f"{err.strip()[:200]!r}")
    code, out, err = run_script(script, ["--help"])
    if code != 0 or not out.lower().startswith("usage") or any(tier not in out for tier in TIERS):
        faults.append(f"--help: exit code {code}, output {out.strip()[:200]!r}")
    for fault in faults:
        print(f"FAIL: {fault}")
    return 1 if faults else 0


def main(argv):
    if len(argv) == 4 and argv[1] == "labels":
        return check_labels(argv[2], argv[3])
    if len(argv) == 3 and argv[1] == "usage":
        return check_usage(argv[2])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
