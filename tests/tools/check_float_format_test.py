#!/usr/bin/env python3
"""The float-format check on small trees made for each case, and on the repository itself."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
CHECKER = REPO / "tools" / "check_float_format.py"

# Every file of a tree that passes; each case adds or replaces files.
BASE = {
    "src/battle/BuffData.h": "#pragma once\nstruct BuffData {\n    int AbilityID = 0;\n    float Value = 0;\n};\n",
    "src/party/Rows.h": "#pragma once\nstruct Row {\n    int Level = 0;\n    float AttackRate = 0;\n};\n",
    "src/platform/format/Format.cpp": (
        "#include <fmt/format.h>\nstd::string G(float x) { return fmt::format(\"{:.7g}\", x); }\n"
    ),
    "src/battle/Names.cpp": (
        '#include "battle/BuffData.h"\n'
        "std::string Name(const BuffData& buff) {\n"
        '    return fmt::format("{} {}", buff.AbilityID, plat::format::G(buff.Value)) + std::to_string(buff.AbilityID);\n'
        "}\n"
    ),
}


def check(changes):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for rel, text in {**BASE, **changes}.items():
            (root / rel).parent.mkdir(parents=True, exist_ok=True)
            (root / rel).write_text(text)
        done = subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True, text=True)
        return done.returncode, done.stdout


def planted(body):
    return {"src/party/Planted.cpp": '#include "party/Rows.h"\n#include "battle/BuffData.h"\n' + body}


class CheckFloatFormat(unittest.TestCase):
    def test_integers_texts_and_the_platform_pass(self):
        self.assertEqual(check({}), (0, ""))

    def test_the_repository_passes(self):
        done = subprocess.run([sys.executable, str(CHECKER), str(REPO)], capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stdout), (0, ""))

    def test_each_planted_float_fails_with_its_site(self):
        cases = {
            "a float local": "void F() {\n    float rate = 1.5f;\n    Log(fmt::format(\"{}\", rate));\n}\n",
            "a member reached through a declared object": (
                "std::string F(const BuffData& buff) {\n    return fmt::format(\"x{}\", buff.Value);\n}\n"
            ),
            "a member through a pointer": (
                "std::string F(std::shared_ptr<BuffData> buff) {\n    return fmt::format(\"{}\", buff->Value);\n}\n"
            ),
            "arithmetic with a float": "std::string F(int n) {\n    return fmt::format(\"{}\", n * 0.5f);\n}\n",
            "a float pattern": "std::string F(int n) {\n    return fmt::format(\"{:.2f}\", n);\n}\n",
            "a runtime precision": "std::string F(int n, int d) {\n    return fmt::format(\"{:.{}f}\", n, d);\n}\n",
            "std::to_string of a cast": "std::string F(int n) {\n    return std::to_string(static_cast<float>(n));\n}\n",
            "std::to_string of a float function": (
                "std::string F(float t) {\n    return std::to_string(std::fmod(t, 1.0f));\n}\n"
            ),
            "a choice with a float branch": (
                "std::string F(bool b, const Row& r) {\n    return fmt::format(\"{}\", b ? r.AttackRate : 0.0f);\n}\n"
            ),
            "a string stream": (
                "std::string F(const Row& row) {\n    std::ostringstream out;\n    out << \"rate \" << row.AttackRate;\n"
                "    return out.str();\n}\n"
            ),
        }
        for what, body in cases.items():
            with self.subTest(what):
                code, out = check(planted(body))
                self.assertEqual(code, 1, out)
                self.assertIn("src/party/Planted.cpp:", out)
                self.assertEqual(len([l for l in out.splitlines() if "Planted.cpp:" in l]), 1, out)

    def test_the_site_is_named_by_its_line(self):
        body = "void F() {\n    int n = 3;\n    Log(fmt::format(\"{}\", n));\n    Log(fmt::format(\"{}\", n / 2.0));\n}\n"
        code, out = check(planted(body))
        self.assertEqual(code, 1)
        self.assertIn("src/party/Planted.cpp:6: fmt::format formats the float n / 2.0", out)

    def test_integers_and_the_platform_formatters_pass(self):
        body = (
            "std::string F(const Row& row, const BuffData& buff) {\n"
            "    const int whole = static_cast<int>(row.AttackRate);\n"
            "    return fmt::format(\"{} {} {}\", row.Level, whole, plat::format::G(row.AttackRate)) +\n"
            "           std::to_string(Mathf::FloorToInt(buff.Value * 100)) + fmt::format(\"{:>3}\", buff.AbilityID);\n"
            "}\n"
        )
        self.assertEqual(check(planted(body)), (0, ""))

    def test_a_float_in_a_comment_or_in_the_platform_passes(self):
        body = "// fmt::format(\"{}\", 1.5f) would give the shortest digits\nint F() { return 1; }\n"
        self.assertEqual(check(planted(body)), (0, ""))


if __name__ == "__main__":
    unittest.main()
