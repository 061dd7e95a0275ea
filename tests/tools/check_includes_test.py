#!/usr/bin/env python3
"""The include check on small trees made for each case."""
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_includes.py"

LAYERS = """\
platform/base:
platform/log: platform/base
shell: platform/*
quests: platform/* shell
party: platform/* shell quests
app/: src/*
tools/: src/*
tests/: src/* tests/support tests/support/*
bench/: src/* tests/support
"""

# Every file of a tree that passes; each case adds or replaces files.
BASE = {
    "src/platform/base/Error.h": "#pragma once\n",
    "src/platform/log/Log.h": '#include "platform/base/Error.h"\n',
    "src/shell/UIManager.h": '#include "platform/log/Log.h"\n',
    "src/quests/QuestList.h": '#include "shell/UIManager.h"\n#include "QuestRow.h"\n',
    "src/quests/QuestRow.h": "#pragma once\n",
    "src/party/PartyView.h": '#include "quests/QuestList.h"\n',
    "app/main.cpp": '#include "party/PartyView.h"\n',
    "tools/gen/main.cpp": '#include "tools/gen/Gen.h"\n#include "platform/log/Log.h"\n',
    "tools/gen/Gen.h": "#pragma once\n",
    "tests/support/Fixture.h": '#include "platform/log/Log.h"\n',
    "tests/support/game/Server.h": "#pragma once\n",
    "tests/party/PartyTest.cpp": (
        '#include "party/PartyView.h"\n#include "tests/support/Fixture.h"\n'
        '#include "tests/support/game/Server.h"\n#include "tests/party/PartyCases.h"\n'
    ),
    "tests/party/PartyCases.h": "#pragma once\n",
    "bench/party/PartyBench.cpp": '#include "party/PartyView.h"\n#include "tests/support/Fixture.h"\n',
}


def check(changes):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        (root / "tools").mkdir()
        (root / "tools" / "layers.txt").write_text(LAYERS)
        for rel, text in {**BASE, **changes}.items():
            (root / rel).parent.mkdir(parents=True, exist_ok=True)
            (root / rel).write_text(text)
        done = subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckIncludes(unittest.TestCase):
    def test_a_tree_that_follows_the_layers_passes(self):
        code, out = check({})
        self.assertEqual(code, 0, out)

    def test_each_include_against_the_layers_fails_and_names_the_file(self):
        cases = [
            ("a feature header including a sibling it does not stand above",
             "src/quests/QuestList.h", '#include "party/PartyView.h"\n',
             "src/quests/QuestList.h: quests may not include party/PartyView.h (party)"),
            ("a lower folder including a higher one",
             "src/shell/UIManager.h", '#include "quests/QuestRow.h"\n',
             "src/shell/UIManager.h: shell may not include quests/QuestRow.h (quests)"),
            ("the source tree including a test",
             "src/party/PartyView.h", '#include "tests/support/Fixture.h"\n',
             "src/party/PartyView.h: includes \"tests/support/Fixture.h\"; nothing under src/ includes tests/support/"),
            ("a folder the layers do not list",
             "src/gacha/GachaPage.h", "#pragma once\n",
             "src/gacha/GachaPage.h: folder is not listed in tools/layers.txt"),
            ("a tool including a test",
             "tools/gen/main.cpp", '#include "tests/support/Fixture.h"\n',
             "tools/gen/main.cpp: tools/ may not include tests/support/Fixture.h (tests/support)"),
            ("a test including another test folder",
             "tests/quests/QuestTest.cpp", '#include "tests/party/PartyCases.h"\n',
             "tests/quests/QuestTest.cpp: tests/ may not include tests/party/PartyCases.h (tests/party)"),
            ("a benchmark including a tool",
             "bench/party/PartyBench.cpp", '#include "tools/gen/Gen.h"\n',
             "bench/party/PartyBench.cpp: bench/ may not include tools/gen/Gen.h (tools/gen)"),
            ("an include of no known folder",
             "app/main.cpp", '#include "missing/Thing.h"\n',
             "app/main.cpp: includes \"missing/Thing.h\", which lies in no known folder"),
        ]
        for what, rel, text, line in cases:
            with self.subTest(what):
                code, out = check({rel: text})
                self.assertEqual(code, 1, out)
                self.assertIn("  " + line + "\n", out)
                self.assertEqual(out.count("\n"), 2, out)


if __name__ == "__main__":
    unittest.main()
