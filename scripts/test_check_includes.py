#!/usr/bin/env python3
"""The include check run on small trees: each way an upward include could slip through, and a sound tree."""
import importlib.util
import os
import tempfile
import unittest

_spec = importlib.util.spec_from_file_location(
    "check_includes", os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-includes.py"))
check_includes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_includes)

# A tree that keeps every rule: each case adds one file to it.
SOUND = {
    "src/core/Sql.h": "#pragma once\n#include <QString>\n",
    "src/core/BuildInfo.h.in": "",
    "src/core/Sql.cpp": '#include "Sql.h"\n#include "BuildInfo.h"\n',
    "src/names/NameStore.h": '#include "core/Sql.h"\n',
    "src/names/forms/TNameForm.h": '#include "names/NameStore.h"\n#include "ui/TDBLedger.h"\n',
    "src/names/forms/TNameList.cpp": '#include "TNameForm.h"\n',
    "src/reports/TQelReport.h": '#include "names/NameStore.h"\n#include "../core/Sql.h"\n',
    "src/ui/TDBLedger.h": '#include "core/Sql.h"\n',
    "app/Program.cpp": '#include "names/forms/TNameForm.h"\n#include "ui/TDBLedger.h"\n',
    "cli/Command.h": '#include "reports/TQelReport.h"\n',
    "tests/support/Fixtures.h": '#include "names/NameStore.h"\n',
    "tests/names/tst_names.cpp": '#include "Fixtures.h"\n#include "NamesFixture.h"\n#include "tst_names.moc"\n',
    "tests/names/NamesFixture.h": '#include "names/forms/TNameForm.h"\n',
}

HOLES = [
    # (what, file, text, expected words in the report)
    ("relative include upward", "src/names/NameCheck.cpp", '#include "../reports/TQelReport.h"\n',
     "src/names may not use src/reports"),
    ("angle-bracket include upward", "src/names/NameCheck.cpp", "#include <reports/TQelReport.h>\n",
     "src/names may not use src/reports"),
    ("indented include upward", "src/names/NameCheck.cpp", '#if 1\n  #  include "reports/TQelReport.h"\n#endif\n',
     "src/names may not use src/reports"),
    ("logic using the shell", "src/reports/Page.cpp", '#include "ui/TDBLedger.h"\n',
     "src/reports may not use src/ui"),
    ("shell using a subsystem", "src/ui/TMainForm.cpp", '#include "names/NameStore.h"\n',
     "src/ui may not use src/names"),
    ("screens of another subsystem", "src/reports/forms/TReportForm.cpp", '#include "names/forms/TNameForm.h"\n',
     "src/reports/forms may not use src/names/forms"),
    ("companion using screens", "cli/NamesCommand.cpp", '#include "names/forms/TNameForm.h"\n',
     "cli may not use src/names/forms"),
    ("companion using the shell", "cli/NamesCommand.cpp", '#include "ui/TDBLedger.h"\n', "cli may not use src/ui"),
    ("logic using the companion", "src/reports/Run.cpp", '#include "Command.h"\n#include "../../cli/Command.h"\n',
     "src/reports may not use cli"),
    ("test support using screens", "tests/support/Screens.h", '#include "ui/TDBLedger.h"\n',
     "tests/support may not use src/ui"),
    ("one test folder using another's", "tests/reports/tst_x.cpp", '#include "../names/NamesFixture.h"\n',
     "tests/reports may not use tests/names"),
    ("folder of no known layer", "src/gadgets/Gadget.cpp", '#include "core/Sql.h"\n', "no known layer"),
    ("include of no file", "src/names/NameCheck.cpp", '#include "names/Missing.h"\n', "no file of the tree"),
]


def make_tree(folder, files):
    for path, text in files.items():
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as out:
            out.write(text)


class CheckIncludes(unittest.TestCase):
    def test_sound_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, SOUND)
            self.assertEqual(check_includes.check(root), [])

    def test_each_hole_fails(self):
        for what, path, text, expected in HOLES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                make_tree(root, dict(SOUND, **{path: text}))
                problems = check_includes.check(root)
                self.assertTrue(problems, "no problem found")
                self.assertTrue(all(p.startswith(path) for p in problems), problems)
                self.assertTrue(any(expected in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
