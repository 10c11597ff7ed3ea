#!/usr/bin/env bash
# Fails when a first-party #include crosses folders against scripts/layers.txt, or when the folders
# include each other in a cycle. Prints every offending edge as file:line: from -> to.
# Usage: scripts/check-layers.sh [repository root]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
exec python3 - "$root" <<'PY'
import os
import re
import subprocess
import sys

root = sys.argv[1]
layers_path = os.path.join(root, "scripts", "layers.txt")
# The include directories the CMake targets add: the repository root for everyone, tests/ for the
# test binaries (their "support/..." headers).
include_roots = [root, os.path.join(root, "tests")]
include_re = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
source_suffixes = (".cpp", ".cc", ".h", ".hpp", ".inl")


def read_layers(path):
    allowed = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, sep, rest = line.partition(":")
            folder = folder.strip()
            if not sep or not folder or folder in allowed:
                sys.exit(f"{path}:{number}: expected one 'folder: folders...' line per folder")
            allowed[folder] = set(rest.split())
    return allowed


def source_files():
    listed = subprocess.run(
        ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
        check=True, capture_output=True, text=True).stdout.splitlines()
    return sorted(p for p in listed
                  if p.endswith(source_suffixes) and "/" in p and os.path.isfile(os.path.join(root, p)))


def resolve(source, quote, name):
    """The repository path an include names, or None for a header from outside the repository."""
    candidates = []
    if quote == '"':
        candidates.append(os.path.join(root, os.path.dirname(source), name))
    candidates += [os.path.join(r, name) for r in include_roots]
    for c in candidates:
        if os.path.isfile(c):
            return os.path.relpath(os.path.realpath(c), os.path.realpath(root))
    return None


def find_cycles(graph):
    """Strongly connected components with more than one folder (Tarjan)."""
    index, low, stack, on_stack, cycles = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                cycles.append(sorted(component))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return cycles


allowed = read_layers(layers_path)
failed = False

# The list itself must be a set of layers; a wildcard folder is a leaf nobody may include.
declared = {f: {t for t in deps if t != "*"} for f, deps in allowed.items()}
for folder, deps in sorted(declared.items()):
    for target in sorted(deps - set(allowed)):
        print(f"{layers_path}: {folder} lists unknown folder {target}")
        failed = True
for cycle in find_cycles(declared):
    print(f"{layers_path}: the layers include each other in a cycle: {' '.join(cycle)}")
    failed = True

edges = {}  # (from, to) -> first "file:line"
unknown = {}
for source in source_files():
    folder = source.split("/", 1)[0]
    if folder not in allowed:
        unknown.setdefault(folder, source)
        continue
    with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = include_re.match(line)
            if not m:
                continue
            target_path = resolve(source, m.group(1), m.group(2))
            if target_path is None or "/" not in target_path:
                continue
            target = target_path.split("/", 1)[0]
            if target == folder:
                continue
            edges.setdefault((folder, target), []).append(f"{source}:{number}")
            if target not in allowed[folder] and "*" not in allowed[folder]:
                print(f"{source}:{number}: {folder} -> {target} is not an allowed include")
                failed = True

for folder, example in sorted(unknown.items()):
    print(f"{example}: folder {folder} has no line in scripts/layers.txt")
    failed = True

graph = {}
for (a, b) in edges:
    graph.setdefault(a, set()).add(b)
for cycle in find_cycles(graph):
    print(f"include cycle between folders: {' '.join(cycle)}")
    members = set(cycle)
    for (a, b), places in sorted(edges.items()):
        if a in members and b in members:
            print(f"  {places[0]}: {a} -> {b}" + (f" (and {len(places) - 1} more)" if len(places) > 1 else ""))
    failed = True

if failed:
    sys.exit(1)
print(f"include layers: {sum(len(p) for p in edges.values())} cross-folder includes, all allowed")
PY
