#!/usr/bin/env python3
"""Checks every include under a source tree against the layer order.

Each folder is a layer of its own (a subfolder too). An include must name a file that
exists, in the same folder or in a folder on a lower floor; folders on one floor do not
include each other. Headers of the operating system or of libraries other than the C++
standard library appear only under platform/. The libraries a folder's CMakeLists.txt
links (USES) must stand below it too. A folder holding sources that the table does not
know is refused, so a misnamed folder cannot be skipped unseen.

    check_layers.py <src folder>     check a tree; exit 1 and list every fault
    check_layers.py --self-test      show that each kind of fault is caught
"""
import os
import re
import sys
import tempfile

# Bottom to top. The folders on one line share a floor.
FLOORS = [
    ["vst", "common"],                             # the ABI and the facts everyone shares
    ["platform"],                                  # interfaces of the OS services
    ["platform/win32", "platform/linux"],          # their implementations
    ["dsp"],
    ["plugin/model", "draw"],                      # parameters, presets, state text; the toolkit
    ["shield", "update", "feedback", "editor"],    # side by side, each sees the instance narrowly
    ["plugin"],                                    # the instance, dispatcher, entry functions
    ["platform/win32/ui", "platform/linux/ui"],    # native windows and canvases
    ["plugin/module"],                             # the exported entry point
]
RANK = {folder: floor for floor, folders in enumerate(FLOORS) for folder in folders}

# The libraries the folders' CMakeLists.txt name in korven_layer(... USES ...): the
# build links only these, so they must point down the same table.
LIBRARY_FOLDERS = {
    "vst": ["vst"], "common": ["common"], "platform": ["platform"],
    "platform_services": ["platform/win32", "platform/linux"],
    "dsp": ["dsp"], "plugin_model": ["plugin/model"], "draw": ["draw"],
    "shield": ["shield"], "update": ["update"], "feedback": ["feedback"], "editor": ["editor"],
    "plugin": ["plugin"], "platform_ui": ["platform/win32/ui", "platform/linux/ui"],
}
USES = re.compile(r"\b(korven_layer|korven_add_module_sources)\(([^)]*)\)", re.S)

# Generated into the build tree from a template beside it.
GENERATED = {"common/identity.h": "common/identity.h.in", "update/build_settings.h": "update/build_settings.h.in",
             "platform/linux/ui/x11_features.h": "platform/linux/ui/x11_features.h.in"}

STANDARD_HEADERS = set("""
algorithm any array atomic bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
climits clocale cmath codecvt compare complex concepts condition_variable csetjmp csignal cstdarg
cstddef cstdint cstdio cstdlib cstring ctime cwchar cwctype deque exception execution filesystem
format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
iterator limits list locale map memory memory_resource mutex new numbers numeric optional ostream
queue random ranges ratio regex scoped_allocator set shared_mutex source_location span sstream stack
stdexcept stop_token streambuf string string_view system_error thread tuple type_traits typeindex
typeinfo unordered_map unordered_set utility valarray variant vector version
xmmintrin.h emmintrin.h pmmintrin.h immintrin.h
""".split())

SOURCE = re.compile(r"\.(h|hpp|c|cpp|in)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relative):
    return os.path.dirname(relative).replace(os.sep, "/")


def check(root):
    faults = []
    files = []
    for directory, _, names in os.walk(root):
        for name in sorted(names):
            if SOURCE.search(name):
                files.append(os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/"))
    for folder in sorted({folder_of(f) for f in files}):
        if folder not in RANK:
            faults.append(f"{folder}/: a folder the layer table does not know")
        elif not os.path.exists(os.path.join(root, folder, "CMakeLists.txt")):
            faults.append(f"{folder}/: no CMakeLists.txt, so it would not be built")
    for folder in sorted(RANK):
        faults += check_links(root, folder)
    for relative in sorted(files):
        folder = folder_of(relative)
        with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, target = match.groups()
                where = f"{relative}:{number}: {kind}{target}{'>' if kind == '<' else kind}"
                if kind == "<":
                    if target not in STANDARD_HEADERS and not (folder == "platform" or folder.startswith("platform/")):
                        faults.append(f"{where}: a system or library header outside platform/")
                    continue
                exists = os.path.exists(os.path.join(root, target)) or (
                    target in GENERATED and os.path.exists(os.path.join(root, GENERATED[target])))
                if not exists:
                    faults.append(f"{where}: no such file (includes are written from the source root)")
                    continue
                used = folder_of(target)
                if used == folder or folder not in RANK or used not in RANK:
                    continue
                if RANK[used] >= RANK[folder]:
                    relation = "beside" if RANK[used] == RANK[folder] else "above"
                    faults.append(f"{where}: {used}/ stands {relation} {folder}/")
    return faults


def check_links(root, folder):
    """The layers a folder's CMakeLists.txt links must stand below it."""
    path = os.path.join(root, folder, "CMakeLists.txt")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as text:
        script = re.sub(r"#.*", "", text.read())
    faults = []
    for _, arguments in USES.findall(script):
        words = arguments.split()
        if "USES" not in words:
            continue
        for used in words[words.index("USES") + 1:]:
            if used.isupper():
                break  # the next keyword
            folders = LIBRARY_FOLDERS.get(used)
            if folders is None:
                faults.append(f"{folder}/CMakeLists.txt: links {used}, a library the layer table does not know")
            elif any(RANK[f] >= RANK[folder] for f in folders):
                faults.append(f"{folder}/CMakeLists.txt: links {used}, which does not stand below {folder}/")
    return faults


def self_test():
    """Plants one fault of each kind in a small tree and expects each to be reported."""
    cases = {
        "upward": ("dsp/engine.h", '#include "plugin/parameters.h"\n', "stands above"),
        "beside": ("editor/frame.cpp", '#include "shield/vault.h"\n', "stands beside"),
        "os header": ("editor/frame.cpp", "#include <windows.h>\n", "outside platform/"),
        "missing file": ("editor/frame.cpp", '#include "editor/nothing.h"\n', "no such file"),
        "unknown folder": ("edtior/frame.cpp", "", "does not know"),
        "upward link": ("dsp/CMakeLists.txt", "korven_layer(dsp SOURCES engine.h USES plugin_model)\n",
                        "does not stand below"),
    }
    base = {
        "dsp/engine.h": '#include "common/parameter_ids.h"\n#include <cstdint>\n',
        "common/parameter_ids.h": "",
        "plugin/parameters.h": '#include "dsp/engine.h"\n',
        "shield/vault.h": "",
        "editor/frame.cpp": '#include "plugin/model/x.h"\n',
        "plugin/model/x.h": "",
        "platform/win32/files.cpp": "#include <windows.h>\n#include \"platform/files.h\"\n",
        "platform/files.h": "",
    }
    failed = False
    with tempfile.TemporaryDirectory() as clean:
        write_tree(clean, base)
        if check(clean):
            print("self-test: the clean tree was refused:", *check(clean), sep="\n  ")
            failed = True
    for name, (path, text, expected) in cases.items():
        with tempfile.TemporaryDirectory() as root:
            tree = dict(base)
            tree[path] = tree.get(path, "") + text
            write_tree(root, tree)
            faults = check(root)
            if not any(expected in fault for fault in faults):
                print(f"self-test: {name} was not caught; faults: {faults}")
                failed = True
    print("self-test:", "FAILED" if failed else f"all {len(cases)} kinds of fault caught")
    return 1 if failed else 0


def write_tree(root, tree):
    for path, text in tree.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)
        if not path.endswith("CMakeLists.txt"):
            open(os.path.join(os.path.dirname(full), "CMakeLists.txt"), "a").close()


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
