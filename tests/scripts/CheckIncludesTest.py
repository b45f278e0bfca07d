#!/usr/bin/env python3
"""scripts/check-includes on a planted tree, against the build's real target graph: an engine file that
includes content fails with the checker's message, the same file including its own target's header passes.

    CheckIncludesTest.py CHECKER GRAPH
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER, GRAPH = sys.argv[1], sys.argv[2]


class PlantedIncludeTest(unittest.TestCase):
    def check(self, include):
        """The checker's exit code and stderr on a root holding engine/io/Planted.cpp with this include."""
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            for header in ("content/DataCenter.h", "engine/io/Log.h"):
                (root / header).parent.mkdir(parents=True, exist_ok=True)
                (root / header).write_text("#pragma once\n")
            (root / "engine/io/Planted.cpp").write_text(f'#include <string>\n\n#include "{include}"\n')
            run = subprocess.run([sys.executable, CHECKER, "--graph", GRAPH, "--root", folder],
                                 capture_output=True, text=True)
            return run.returncode, run.stderr

    def test_an_include_upwards_fails_naming_file_line_and_targets(self):
        code, errors = self.check("content/DataCenter.h")
        self.assertEqual(code, 1, errors)
        self.assertEqual(errors.splitlines(), [
            "engine/io/Planted.cpp:3: engine_io includes content/DataCenter.h, which belongs to content, "
            "a target it does not link",
            "check-includes: 1 include(s) against the target graph",
        ])

    def test_an_include_of_its_own_target_passes(self):
        self.assertEqual(self.check("engine/io/Log.h"), (0, ""))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
