#!/usr/bin/python3
# The configure presets of CMakePresets.json as CMake resolves them, with what each inherits.
# scripts/setup asks whether a build folder is configured as its preset says; the static check
# (scripts/static_check) whether the preset of its compile commands changed.
#
#   cmake_presets.py configured-as PRESETS_FILE PRESET CACHE_FILE
#       status 0 when CACHE_FILE holds every cache variable that PRESET sets, with its value
import json
import sys

# What names or describes a preset and changes nothing it configures.
DESCRIPTIVE = ("name", "displayName", "description", "hidden", "inherits", "vendor")
# The fields whose entries a preset adds to those it inherits.
MERGED = ("cacheVariables", "environment")


def value_text(value):
    if isinstance(value, dict):
        value = value.get("value", "")
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    return str(value)


def configure_preset(text, name):
    """The preset NAME of the presets file's TEXT, resolved: its fields with those it inherits
    (its own win; of its parents, the first named wins), cacheVariables as the texts the cache
    holds. None when the file has no such preset, or one it inherits is missing."""
    presets = {p["name"]: p for p in json.loads(text).get("configurePresets", [])}

    def resolved(name, seen):
        if name not in presets or name in seen:
            return None
        own = presets[name]
        parents = own.get("inherits", [])
        parents = [parents] if isinstance(parents, str) else parents
        fields = {key: {} for key in MERGED}
        for parent in reversed(parents):
            inherited = resolved(parent, seen | {name})
            if inherited is None:
                return None
            for key, value in inherited.items():
                if key in MERGED:
                    fields[key].update(value)
                else:
                    fields[key] = value
        for key, value in own.items():
            if key in MERGED:
                # A null unsets what a parent set.
                for variable, text in value.items():
                    if text is None:
                        fields[key].pop(variable, None)
                    else:
                        fields[key][variable] = value_text(text)
            elif key not in DESCRIPTIVE:
                fields[key] = value
        return fields

    return resolved(name, frozenset())


def cache_values(cache_file):
    """The cache's variables (a line is NAME:TYPE=VALUE; comments start with // or #)."""
    cached = {}
    with open(cache_file, encoding="utf-8", errors="replace") as f:
        for line in f:
            name_type, equals, value = line.rstrip("\n").partition("=")
            if equals and ":" in name_type and not name_type.startswith(("//", "#")):
                cached[name_type.split(":", 1)[0]] = value
    return cached


def configured_as(presets_file, preset, cache_file):
    with open(presets_file, encoding="utf-8") as f:
        fields = configure_preset(f.read(), preset)
    try:
        cached = cache_values(cache_file)
    except OSError:
        return False
    return fields is not None and all(cached.get(k) == v
                                      for k, v in fields["cacheVariables"].items())


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "configured-as":
        return 0 if configured_as(*sys.argv[2:]) else 1
    sys.exit("usage: cmake_presets.py configured-as PRESETS_FILE PRESET CACHE_FILE")


if __name__ == "__main__":
    sys.exit(main())
