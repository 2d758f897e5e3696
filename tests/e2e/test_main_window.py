"""The main window with a real messaging server and the fleet lab's robots:
start-up and login, robots coming online, a robot's question to its
controlling console, and the orderly shutdown that releases robots."""

import json
import os
import time
import unittest

from tolvo_harness import DEMO_FLEET, Scenario, wait_until

with open(DEMO_FLEET) as f:
    FLEET = json.load(f)
COMPANY = FLEET["company"]
ROBOTS = FLEET["robots"]
LOBBY = "TolvoA01D3f9c04b1e27a"
SECURE = "TolvoS01De41b8d3c5a72"
HALL = "TolvoA01D97d0f2b6e3c4"

ROBOT_STATES = "JSON.stringify(Array.from({length: gRbts.count}, (_, i) => [gRbts.get(i).sn, gRbts.get(i).status]))"


def registered_console(s, consent=True, lab=None):
    """A console whose first start made its account, then given the demo company
    and the demo robots, as binding would have stored them (and the fleet lab's
    robots bound to the company)."""
    if lab is not None:
        for robot in ROBOTS:
            lab.set_bound(robot["sn"], True)
    console = s.start_console()
    wait_until(lambda: console.eval("userName").startswith("PC_"), what="the console's account")
    console.stop()
    db = s.database()
    db.execute("UPDATE user SET company = ?", (COMPANY,))
    for robot in ROBOTS:
        db.execute("INSERT INTO robot (sn, name, hardware_version, has_battery, msg_encrypt, cloud) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   (robot["sn"], robot["name"], robot["model"], 0 if robot.get("battery") is False else 1,
                    1 if robot.get("encrypt") else 0, robot["cloud"]))
    db.commit()
    db.close()
    with open(os.path.join(s.storage_root, "setting.ini"), "w") as f:
        f.write("[Common]\nlog=true\nagreeGdpr=%s\n" % ("true" if consent else "false"))
    return s.start_console()


def robot_states(console):
    return dict(json.loads(console.eval(ROBOT_STATES)))


def titles_received(lab, sn):
    return [m["title"] for m in lab.received(sn)]


class MainWindow(unittest.TestCase):
    def test_first_start_makes_an_account_and_asks_for_the_company(self):
        with Scenario("first-start-company") as s:
            s.start_prosody()
            console = s.start_console()
            console.wait_visible("companyLoader")
            account = console.eval("userName")
            self.assertRegex(account, r"^PC_[0-9A-F]{32}$")
            self.assertEqual(s.database().execute("SELECT user, company FROM user").fetchall(), [(account, None)])
            self.assertFalse(console.find("privacyPage")["visible"])
            self.assertEqual(console.eval("agoraLoginStatus"), True)
            self.assertNotIn("AgoraSigEngine::login", s.log_text())

    def test_navigation_guards(self):
        with Scenario("navigation-guards") as s:
            console = s.start_console()
            console.wait_visible("navCentralControl")
            console.click("navCentralControl")
            wait_until(lambda: console.eval("currentPageIndex") == 4, what="the central control page")
            console.eval("ctrlCtrlModel.append({'sn': '%s'})" % LOBBY)
            console.click("navRobot")
            console.wait_visible("switchPageWarn")
            self.assertEqual(console.get("switchPageWarnContent", "text"), "Exit from the Center-control?")
            console.click("switchPageWarnCancel")
            self.assertEqual(console.eval("currentPageIndex"), 4, "Cancel keeps central control")
            console.click("navRobot")
            console.click("switchPageWarnOk")
            wait_until(lambda: console.eval("currentPageIndex") == 0, what="the robot page")

            console.eval("ctrlCtrlModel.clear(); timerPageTag = tolvoConstant.pageCreateTimer; currentPageIndex = 5")
            console.click("navMap")
            console.wait_visible("saveTimerWarn")
            self.assertEqual(console.eval("saveTimerWarn.title"), "Exit the timer edit")
            self.assertEqual(console.eval("saveTimerWarn.userData.action"), "pageSwitchToMap")
            self.assertEqual(console.eval("currentPageIndex"), 5)

    def test_settings_switch_the_interface_language(self):
        with Scenario("settings-language") as s:
            console = s.start_console()
            console.wait_visible("avatarButton")
            self.assertEqual(console.get("navRobot", "text"), "Robot")
            console.click("avatarButton")
            console.click("menuSettings")
            console.wait_visible("settingPage")
            self.assertEqual(console.get("settingVersion", "text"), "Core.1.5.20190706.48")
            console.click("languageChinese")
            console.click("settingOk")
            wait_until(lambda: console.get("navRobot", "text") == "机器人", what="the Chinese navigation")
            self.assertIsNone(console.find("settingPage"), "the dialog closes")
            self.assertEqual(console.eval("tolvoTranslator.getLanguage()"), "zh_CN")
            console.click("avatarButton")
            console.click("menuContact")
            console.wait_visible("contactUsPage")
            self.assertEqual(console.get("contactHotLine", "text"), "+86 400 000 0000")
            self.assertEqual(console.get("contactForeignEmail", "text"), "global-support@tolvo.example")

    def test_start_logs_in_and_the_robots_come_online(self):
        with Scenario("robots-online") as s:
            s.start_prosody()
            lab = s.start_fleet_lab()
            lab.wait_online()
            console = registered_console(s, lab=lab)
            wait_until(lambda: robot_states(console)[LOBBY] == "unlocked", 30, what="the lobby robot online")
            wait_until(lambda: robot_states(console)[HALL] == "locked", what="the taken robot")
            states = robot_states(console)
            self.assertEqual(states[SECURE], "unlocked", "enciphered messages reach the robot that wants them")
            self.assertTrue(all(v != "offline" for v in states.values()), states)
            self.assertEqual(console.eval("agoraLoginStatus"), True)
            self.assertFalse(console.find("busyShow")["visible"])
            self.assertEqual(lab.violations()["count"], 0, lab.violations())
            secure = [m for m in lab.received(SECURE) if m["title"] == "request_robot_status"]
            self.assertTrue(secure and all(m["enciphered"] for m in secure), secure)

            lab.offline(LOBBY)
            wait_until(lambda: robot_states(console)[LOBBY] == "offline", what="the robot that left to show offline")
            # The release sent to the robot that left cannot arrive; that is no news for the operator.
            wait_until(lambda: "onMessageSendError" in s.log_text(), 15, what="the release to fail")
            self.assertFalse(console.eval("tolvoMsgBox.visible"))
            lab.online(LOBBY)
            wait_until(lambda: robot_states(console)[LOBBY] == "unlocked", what="the robot back online")
            lab.set_status(LOBBY, "19")
            wait_until(lambda: robot_states(console)[LOBBY] == "emergency_stop", what="the emergency stop broadcast")

    def test_a_robot_asks_for_its_controlling_console(self):
        with Scenario("controller-question") as s:
            s.start_prosody()
            lab = s.start_fleet_lab()
            lab.wait_online()
            console = registered_console(s, lab=lab)
            wait_until(lambda: robot_states(console)[LOBBY] == "unlocked", 30, what="the lobby robot online")
            # What the robot panel does when the operator takes a robot.
            console.eval("Tolvo.jsonRequestConnectRobot('%s')" % LOBBY)
            wait_until(lambda: robot_states(console)[LOBBY] == "locked_by_you" or
                       "response_controler_status" in titles_received(lab, LOBBY), what="the robot taken")
            wait_until(lambda: "response_controler_status" in titles_received(lab, LOBBY), 30,
                       what="the console's answer to the robot's question")
            answer = [m for m in lab.received(LOBBY) if m["title"] == "response_controler_status"][0]
            self.assertIn('"result": "online"', answer["text"])
            self.assertEqual(lab.robot(LOBBY)["locked_by"], console.eval("userName"))
            self.assertEqual(lab.violations()["count"], 0, lab.violations())

    def test_closing_releases_the_robot_under_control_and_waits_two_seconds(self):
        with Scenario("close-controlled") as s:
            s.start_prosody()
            lab = s.start_fleet_lab()
            lab.wait_online()
            console = registered_console(s, lab=lab)
            account = console.eval("userName")
            lab.lock(LOBBY, by=account)
            wait_until(lambda: robot_states(console)[LOBBY] == "locked_by_you", 30, what="the robot under control")
            started = time.monotonic()
            console.click("closeButton")
            console.wait_visible("busyShow", timeout=5)
            self.assertEqual(console.get("busyTip", "text"), "Powering off")
            code = console.wait_exit(timeout=15)
            elapsed = time.monotonic() - started
            self.assertEqual(code, 0)
            self.assertGreaterEqual(elapsed, 2.0)
            self.assertLess(elapsed, 8.0)
            self.assertIn("request_disconnect_robot", titles_received(lab, LOBBY))
            self.assertIn("Application quit!", s.log_text())

    def test_closing_with_nothing_under_control_ends_at_once(self):
        with Scenario("close-free") as s:
            s.start_prosody()
            lab = s.start_fleet_lab()
            lab.wait_online()
            console = registered_console(s, lab=lab)
            wait_until(lambda: robot_states(console)[LOBBY] == "unlocked", 30, what="the lobby robot online")
            before = {robot["sn"]: len(lab.received(robot["sn"])) for robot in ROBOTS}
            started = time.monotonic()
            console.click("closeButton")
            code = console.wait_exit(timeout=15)
            elapsed = time.monotonic() - started
            self.assertEqual(code, 0)
            self.assertLess(elapsed, 2.0)
            for robot in ROBOTS:
                self.assertNotIn("request_disconnect_robot", titles_received(lab, robot["sn"])[before[robot["sn"]]:])
            play_mode, language = s.database().execute("SELECT play_mode, language FROM appdata").fetchone()
            self.assertEqual(play_mode, "mode_loop_normal")
            self.assertTrue(language, "the interface language is kept for the next start")

    def test_missing_consent_is_asked_and_declining_ends_the_program(self):
        with Scenario("consent") as s:
            s.start_prosody()
            console = registered_console(s, consent=False)
            console.wait_visible("privacyPage")
            console.wait_visible("privacyDecline")
            console.click("privacyDecline")
            self.assertEqual(console.wait_exit(timeout=15), 0)
            with open(os.path.join(s.storage_root, "setting.ini")) as f:
                self.assertIn("agreeGdpr=false", f.read())


if __name__ == "__main__":
    unittest.main()
