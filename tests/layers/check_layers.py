#!/usr/bin/env python3
"""Checks every include under a source tree against the layer order.

The order is the tree's layers.txt: one line per floor, bottom to top, each entry
folder=library. Each folder is a layer of its own (a subfolder too). An include must name
a file that exists, in the same folder or in a folder on a lower floor; folders on one
floor do not include each other. Headers of the operating system or of libraries other
than the C++ standard library appear only under platform/, native/ and format/. Words of
a plug-in format's interface (its records, host calls and key codes) appear only under
format/. The libraries a folder's CMakeLists.txt links (USES) must stand below it too. A
folder holding sources that the layer file does not know is refused, so a misnamed
folder cannot be skipped unseen.

    check_layers.py <src folder>              check a tree; exit 1 and list every fault
    check_layers.py --readme README.md <src>  the README's layout table follows the floors
    check_layers.py --self-test               show that each kind of fault is caught
"""
import os
import re
import sys
import tempfile

def read_layers(path):
    """The floors of a layer file, bottom to top: [[(folder, library), ...], ...]."""
    floors = []
    with open(path, encoding="utf-8") as text:
        for line in text:
            line = line.split("#", 1)[0].split()
            if line:
                floors.append([tuple(entry.split("=", 1)) for entry in line])
    return floors


def layer_tables(floors):
    """The rank of each folder and the folders behind each library name."""
    rank = {folder: floor for floor, entries in enumerate(floors) for folder, _ in entries}
    libraries = {}
    for entries in floors:
        for folder, library in entries:
            libraries.setdefault(library, []).append(folder)
    return rank, libraries


USES = re.compile(r"\b(korven_layer|korven_add_module_sources)\(([^)]*)\)", re.S)

# Generated into the build tree from a template beside it.
GENERATED = {"common/identity.h": "common/identity.h.in", "update/build_settings.h": "update/build_settings.h.in",
             "native/x11/x11_features.h": "native/x11/x11_features.h.in"}

# Folders whose code may include OS and library headers.
SYSTEM_FOLDERS = ("platform", "native", "format")

# The VST 2.4 interface's words: only its adapter speaks them.
FORMAT_WORDS = re.compile(r"vst::|audioMaster|AEffect|effEdit|VKEY_")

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


def may_include_system(folder):
    return any(folder == top or folder.startswith(top + "/") for top in SYSTEM_FOLDERS)


def check(root):
    floors = read_layers(os.path.join(root, "layers.txt"))
    rank, libraries = layer_tables(floors)
    faults = []
    files = []
    for directory, _, names in os.walk(root):
        for name in sorted(names):
            if SOURCE.search(name):
                files.append(os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/"))
    for folder in sorted({folder_of(f) for f in files}):
        if folder not in rank:
            faults.append(f"{folder}/: a folder the layer file does not know")
        elif not os.path.exists(os.path.join(root, folder, "CMakeLists.txt")):
            faults.append(f"{folder}/: no CMakeLists.txt, so it would not be built")
    for folder in sorted(rank):
        faults += check_links(root, folder, rank, libraries)
    for relative in sorted(files):
        folder = folder_of(relative)
        with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                if not folder.startswith("format/") and FORMAT_WORDS.search(line):
                    faults.append(f"{relative}:{number}: speaks a plug-in format's interface outside format/")
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, target = match.groups()
                where = f"{relative}:{number}: {kind}{target}{'>' if kind == '<' else kind}"
                if kind == "<":
                    if target not in STANDARD_HEADERS and not may_include_system(folder):
                        faults.append(f"{where}: a system or library header outside platform/, native/, format/")
                    continue
                exists = os.path.exists(os.path.join(root, target)) or (
                    target in GENERATED and os.path.exists(os.path.join(root, GENERATED[target])))
                if not exists:
                    faults.append(f"{where}: no such file (includes are written from the source root)")
                    continue
                used = folder_of(target)
                if used == folder or folder not in rank or used not in rank:
                    continue
                if rank[used] >= rank[folder]:
                    relation = "beside" if rank[used] == rank[folder] else "above"
                    faults.append(f"{where}: {used}/ stands {relation} {folder}/")
    return faults


def check_links(root, folder, rank, libraries):
    """The layers a folder's CMakeLists.txt links must stand below it."""
    path = os.path.join(root, folder, "CMakeLists.txt")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as text:
        script = re.sub(r"#.*", "", text.read())
    faults = []
    for function, arguments in USES.findall(script):
        words = arguments.split()
        if "USES" not in words:
            continue
        for used in words[words.index("USES") + 1:]:
            if used.isupper():
                break  # the next keyword
            folders = libraries.get(used)
            if folders is None:
                faults.append(f"{folder}/CMakeLists.txt: links {used}, a library the layer file does not know")
            elif function == "korven_add_module_sources" and folders == [folder]:
                continue  # the module links its own folder's layer
            elif any(rank[f] >= rank[folder] for f in folders):
                faults.append(f"{folder}/CMakeLists.txt: links {used}, which does not stand below {folder}/")
    return faults


def check_readme(readme, root):
    """The README's layout table gives the floors top to bottom, a row per floor."""
    floors = read_layers(os.path.join(root, "layers.txt"))
    expected = [sorted(folder for folder, _ in entries) for entries in reversed(floors)]
    rows = []
    with open(readme, encoding="utf-8") as text:
        for line in text:
            if line.startswith("|"):
                first = line.split("|")[1]
                folders = sorted(f.rstrip("/") for f in re.findall(r"`src/([^`]+)`", first))
                if folders:
                    rows.append(folders)
    if rows == expected:
        return []
    return [f"{readme}: the layout table's src/ rows {rows} are not the floors of layers.txt, "
            f"top to bottom: {expected}"]


def self_test():
    """Plants one fault of each kind in a small tree and expects each to be reported."""
    cases = {
        "upward": ("dsp/engine.h", '#include "instance/parameters.h"\n', "stands above"),
        "beside": ("editor/frame.cpp", '#include "shield/vault.h"\n', "stands beside"),
        "core includes a format": ("model/x.h", '#include "format/vst2/abi.h"\n', "stands above"),
        "os header": ("editor/frame.cpp", "#include <windows.h>\n", "outside platform/"),
        "format word": ("editor/frame.cpp", "// sent as audioMasterAutomate\n", "outside format/"),
        "missing file": ("editor/frame.cpp", '#include "editor/nothing.h"\n', "no such file"),
        "unknown folder": ("edtior/frame.cpp", "", "does not know"),
        "upward link": ("dsp/CMakeLists.txt", "korven_layer(dsp SOURCES engine.h USES model)\n",
                        "does not stand below"),
    }
    base = {
        "layers.txt": "# bottom to top\ncommon=common\nplatform=platform\nplatform/win32=platform_services\n"
                      "dsp=dsp\nmodel=model\nshield=shield editor=editor\ninstance=instance\n"
                      "format/vst2=format_vst2\n",
        "dsp/engine.h": '#include "common/parameter_ids.h"\n#include <cstdint>\n',
        "common/parameter_ids.h": "",
        "instance/parameters.h": '#include "dsp/engine.h"\n',
        "shield/vault.h": "",
        "editor/frame.cpp": '#include "model/x.h"\n',
        "model/x.h": "",
        "platform/win32/files.cpp": "#include <windows.h>\n#include \"platform/files.h\"\n",
        "platform/files.h": "",
        "format/vst2/abi.h": '#include <dlfcn.h>\n#include "instance/parameters.h"\nstruct AEffect;\n',
    }
    failed = False
    with tempfile.TemporaryDirectory() as clean:
        write_tree(clean, base)
        if check(clean):
            print("self-test: the clean tree was refused:", *check(clean), sep="\n  ")
            failed = True
        readme = os.path.join(clean, "README.md")
        table = ["| `src/format/vst2/` | x |", "| `src/instance/` | x |", "| `src/shield/`, `src/editor/` | x |",
                 "| `src/model/` | x |", "| `src/dsp/` | x |", "| `src/platform/win32/` | x |",
                 "| `src/platform/` | x |", "| `src/common/` | x |"]
        for name, rows, refused in (("the table", table, False), ("a swapped row", table[1:2] + table[:1] + table[2:], True)):
            with open(readme, "w", encoding="utf-8") as out:
                out.write("\n".join(rows) + "\n")
            if bool(check_readme(readme, clean)) != refused:
                print(f"self-test: README with {name} was {'accepted' if refused else 'refused'}")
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
    print("self-test:", "FAILED" if failed else f"all {len(cases) + 1} kinds of fault caught")
    return 1 if failed else 0


def write_tree(root, tree):
    for path, text in tree.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)
        if not path.endswith(("CMakeLists.txt", "layers.txt")):
            open(os.path.join(os.path.dirname(full), "CMakeLists.txt"), "a").close()


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return self_test()
    if len(sys.argv) == 4 and sys.argv[1] == "--readme":
        faults = check_readme(sys.argv[2], sys.argv[3])
        print(*faults, sep="\n") if faults else None
        return 1 if faults else 0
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
