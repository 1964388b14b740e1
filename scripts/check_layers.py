#!/usr/bin/env python3
"""Keeps the layers honest: fails when an include points up the layers, when a quoted include
names no file of the tree, or when a file outside the backend folders includes SDL, GL or GLEW
headers.

Usage: check_layers.py [source root]. Prints one line per fault and exits 1 when there is any.
check_layers.py --self-test builds a small tree with one fault of each kind and checks that each
is found and that its clean twin passes.
"""
import os
import re
import sys

# Bottom to top; a file includes only its own layer and the layers before it. A new layer is one
# more line here (and a folder of that name).
LAYERS = [
    "engine",
    "model",
    "host",
    "runtime",
    "screens",
    "world",
    "app",
]

# Folders that are no layer of their own, checked as the layer named. tests/<layer>/ is checked as
# that layer without a line here.
CHECKED_AS = {
    "tests/e2e": "engine",
    "tests/fuzz": "world",
    "bench": LAYERS[-1],
}

# The only folders whose files may include the window, GL and sound libraries' headers (the last:
# the benchmarks' bare GL programs and GL read-backs).
BACKEND_FOLDERS = [
    "engine/platform/sdl/",
    "engine/render/gl/",
    "engine/audio/mixer/",
    "bench/gl/",
]

DEVICE_HEADER = re.compile(r"^(SDL2?/|SDL[_.]|GL/|GLES\d*/|OpenGL/|EGL/|glew\.h$|glxew\.h$)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")


def layer_of_file(rel):
    """The layer a source file is checked as, or None for files outside the layers."""
    for folder, layer in CHECKED_AS.items():
        if rel.startswith(folder + "/"):
            return layer
    parts = rel.split("/")
    if parts[0] == "tests" and len(parts) > 2 and parts[1] in LAYERS:
        return parts[1]
    if parts[0] in LAYERS:
        return parts[0]
    return None


def included_layer(root, rel, path):
    """The layer a quoted include resolves to, or None when it names no file of the tree."""
    first = path.split("/")[0]
    if first in LAYERS and first != "engine" and os.path.isfile(os.path.join(root, path)):
        return first
    if os.path.isfile(os.path.join(root, "engine", path)):
        return "engine"
    local = os.path.normpath(os.path.join(os.path.dirname(rel), path))
    if os.path.isfile(os.path.join(root, local)):
        return layer_of_file(local)
    return None


def check_file(root, rel, faults):
    layer = layer_of_file(rel)
    rank = LAYERS.index(layer)
    backend = any(rel.startswith(folder) for folder in BACKEND_FOLDERS)
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, path = match.groups()
            where = "%s:%d" % (rel, number)
            if DEVICE_HEADER.match(path):
                if not backend:
                    faults.append("%s: includes <%s> outside the backend folders (%s)"
                                  % (where, path, ", ".join(BACKEND_FOLDERS)))
                continue
            if quote == "<":
                first = path.split("/")[0]
                if first in LAYERS[1:]:
                    faults.append('%s: includes <%s>; project headers are included in quotes'
                                  % (where, path))
                continue
            target = included_layer(root, rel, path)
            if target is None:
                faults.append('%s: includes "%s", which names no file of the tree' % (where, path))
            elif LAYERS.index(target) > rank:
                faults.append('%s: %s includes "%s" of the %s layer above it'
                              % (where, layer, path, target))


def check_tree(root):
    """Returns (files checked, faults) for the tree at root."""
    engine = os.path.join(root, "engine")
    clashes = [name for name in LAYERS if os.path.isdir(os.path.join(engine, name))]
    faults = ["engine/%s/: an engine folder may not share a layer's name" % name for name in clashes]
    checked = 0
    for top in sorted(set([name for name in LAYERS] + ["tests", "bench"])):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                if layer_of_file(rel) is None:
                    continue
                check_file(root, rel, faults)
                checked += 1
    return checked, faults


def self_test():
    import tempfile

    clean = {
        "engine/base/CCThing.h": '#pragma once\n#include <vector>\n',
        "engine/scene/CCNode.h": '#include "base/CCThing.h"\n#include "cocos2d.h"\n',
        "engine/cocos2d.h": '#include "scene/CCNode.h"\n',
        "engine/platform/sdl/CCSDLView.cpp": '#include <SDL.h>\n#include <GL/glew.h>\n',
        "model/QXModel.h": '#include "scene/CCNode.h"\n',
        "model/flow/QXModelScreen.h": '#include "model/QXModel.h"\n',
        "host/store/QXStore.h": '#include "model/flow/QXModelScreen.h"\n',
        "app/main.cpp": '#include "host/store/QXStore.h"\n',
        "tests/model/helper.h": '#include "model/QXModel.h"\n',
        "tests/model/a_test.cpp": '#include "helper.h"\n#include <gtest/gtest.h>\n',
    }
    faulty = {
        "engine/scene/CCNode.h": ('#include "model/QXModel.h"\n', "engine includes"),
        "model/QXModel.h": ('#include "host/store/QXStore.h"\n', "of the host layer"),
        "host/store/QXStore.h": ('#include "app/main.cpp"\n', "of the app layer"),
        "tests/model/a_test.cpp": ('#include "host/store/QXStore.h"\n', "of the host layer"),
        "engine/base/CCThing.h": ('#include <SDL2/SDL.h>\n', "outside the backend"),
        "model/flow/QXModelScreen.h": ('#include <GL/gl.h>\n', "outside the backend"),
        "app/main.cpp": ('#include "QXStore.h"\n', "names no file"),
    }

    def build(root, files):
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)

    failures = []
    with tempfile.TemporaryDirectory() as root:
        build(root, clean)
        _, faults = check_tree(root)
        if faults:
            failures.append("clean tree reported: %s" % faults)
    for rel, (text, expected) in faulty.items():
        with tempfile.TemporaryDirectory() as root:
            build(root, dict(clean, **{rel: text}))
            _, faults = check_tree(root)
            if len(faults) != 1 or expected not in faults[0] or not faults[0].startswith(rel):
                failures.append("%s with %r: %s" % (rel, text.strip(), faults))
    for failure in failures:
        print("self-test: " + failure)
    print("self-test: %d cases, %d failures" % (len(faulty) + 1, len(failures)))
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    checked, faults = check_tree(root)
    for fault in faults:
        print(fault)
    print("%d files checked, %d faults" % (checked, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
