"""The interface language at start-up: read from the local database before the
first screen, falling back to the system locale and then to English."""

import hashlib
import os
import sqlite3
import unittest

from tolvo_harness import Scenario


def install_line(log, language):
    return [line for line in log.splitlines() if "Install language:" in line and '"%s"' % language in line]


def write_local_database(storage_root, languages):
    """The local database as the interface leaves it: <md5 of the name>.sqlite beside its INI file."""
    databases = os.path.join(storage_root, "Databases")
    os.makedirs(databases, exist_ok=True)
    stem = os.path.join(databases, hashlib.md5(b"Tolvo_1.0.6").hexdigest())
    with open(stem + ".ini", "w") as f:
        f.write("[General]\nName=Tolvo_1.0.6\nVersion=1.0.6\nDescription=The tolvo local storage.\n"
                "EstimatedSize=1000000\nDriver=QSQLITE\n")
    db = sqlite3.connect(stem + ".sqlite")
    db.execute("CREATE TABLE appdata (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, play_mode TEXT, "
               "language TEXT, tolvo_sn TEXT)")
    db.executemany("INSERT INTO appdata (play_mode, language) VALUES ('mode_loop_normal', ?)",
                   [(language,) for language in languages])
    db.commit()
    db.close()


class LanguageAtStartUp(unittest.TestCase):
    def test_first_start_uses_the_system_locale(self):
        with Scenario("language-first-start") as s:
            console = s.start_console(LANG="th_TH.UTF-8")
            console.wait_visible("mainWindow")
            log = s.log_text()
            self.assertTrue(install_line(log, "th_TH"), log[-2000:])
            self.assertNotIn("not support, user", log)

    def test_unsupported_system_locale_falls_back_to_english(self):
        with Scenario("language-unsupported-locale") as s:
            console = s.start_console(LANG="de_DE.UTF-8")
            console.wait_visible("mainWindow")
            log = s.log_text()
            self.assertTrue(install_line(log, "de_DE"), log[-2000:])
            self.assertIn("not support, user", log)

    def test_saved_language_is_installed(self):
        with Scenario("language-saved") as s:
            write_local_database(s.storage_root, [None, "", "zh_TW", "th_TH"])
            console = s.start_console(LANG="de_DE.UTF-8")
            console.wait_visible("mainWindow")
            log = s.log_text()
            self.assertTrue(install_line(log, "zh_TW"), log[-2000:])
            self.assertNotIn("not support, user", log)


if __name__ == "__main__":
    unittest.main()
