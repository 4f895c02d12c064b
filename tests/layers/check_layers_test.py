#!/usr/bin/python3
# scripts/check_layers on the planted tree of this folder: clean as it stands, each case plants
# one fault in a copy (a file, or lines added to cmake's graph) and expects exactly that fault.
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "check_layers")

CASES = [
    # name, planted files, planted graph lines, expected exit code, expected output
    ("clean tree", {}, "", 0,
     r"^Layers, bottom up: platform → services → options → programs\nLayer check: passed\n$"),
    ("upward include", {"src/core/bad.cpp": '#include "core/log_writer.h"\n#include "options/setup.h"\n'},
     "", 1, r'\nsrc/core/bad.cpp:2: includes "options/setup.h" of layer "options" '
            r'from layer "services"\nLayer check: failed, 1 fault\n$'),
    ("upward include beside the file", {"src/platform/text/up.h": '#include "../../core/log_writer.h"\n'},
     "", 1, r'\nsrc/platform/text/up.h:1: includes "../../core/log_writer.h" of layer "services" '
            r'from layer "platform"\nLayer check: failed, 1 fault\n$'),
    ("upward link", {}, '"node3" -> "node2"  // kx7_platform_text -> kx7_services\n', 1,
     r'\nkx7_platform_text links kx7_services: layer "platform" links layer "services" above it\n'
     r'cycle among [^\n]*\nLayer check: failed, 2 faults\n$'),
    ("cycle", {}, '"node5" -> "node3" [ style = dashed ] // kx7_platform_clock -> kx7_platform_text\n'
                  '"node3" -> "node5"  // kx7_platform_text -> kx7_platform_clock\n', 1,
     r"\ncycle among kx7_platform_clock, kx7_platform_text: kx7_platform_clock → kx7_platform_text"
     r" → kx7_platform_clock\nLayer check: failed, 1 fault\n$"),
    ("unknown library", {}, '"node9" [ label = "kx7_stray", shape = octagon ];\n'
                            '"node9" -> "node3"  // kx7_stray -> kx7_platform_text\n', 1,
     r"\nlibrary kx7_stray is in no layer of layers\nLayer check: failed, 1 fault\n$"),
]


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for name, files, graph_lines, code, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                tree = os.path.join(work, "tree")
                shutil.copytree(os.path.join(HERE, "tree"), tree)
                shutil.copy(os.path.join(HERE, "layers"), tree)
                for path, text in files.items():
                    with open(os.path.join(tree, path), "w", encoding="utf-8") as out:
                        out.write(text)
                with open(os.path.join(HERE, "graph.dot"), encoding="utf-8") as dot:
                    graph = dot.read().rstrip().removesuffix("}") + graph_lines + "}\n"
                dot = os.path.join(work, "graph.dot")
                with open(dot, "w", encoding="utf-8") as out:
                    out.write(graph)
                run = subprocess.run([sys.executable, CHECK, "--source", tree, "--layers",
                                      os.path.join(tree, "layers"), "--dot", dot],
                                     capture_output=True, text=True, encoding="utf-8")
                self.assertEqual(run.stderr, "")
                self.assertEqual(run.returncode, code, run.stdout)
                self.assertRegex(run.stdout, expected)


if __name__ == "__main__":
    unittest.main()
