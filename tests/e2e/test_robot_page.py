"""The robot page in a real window, with a real messaging server and the fleet
lab's robots, driven as an operator drives it: binding robots (plain and
enciphered), connecting and disconnecting, the robot's settings, charging,
powering off, and the states other consoles and the robots themselves bring."""

import copy
import json
import os
import unittest

from tolvo_harness import DEMO_FLEET, Scenario, wait_until

with open(DEMO_FLEET) as f:
    FLEET = json.load(f)
COMPANY = FLEET["company"]
ROBOTS = {robot["sn"]: robot for robot in FLEET["robots"]}
LOBBY = "TolvoA01D3f9c04b1e27a"
FRONT = "TolvoS01D8a61c5e0f93b"
SECURE = "TolvoS01De41b8d3c5a72"
HALL = "TolvoA01D97d0f2b6e3c4"

ROBOT_STATES = "JSON.stringify(Array.from({length: gRbts.count}, (_, i) => [gRbts.get(i).sn, gRbts.get(i).status]))"


def fleet(bound, charge_step_ms=None):
    """The demo fleet, its robots bound to the company or not."""
    robots = copy.deepcopy(FLEET)
    for robot in robots["robots"]:
        robot["bound"] = bound
    if charge_step_ms:
        robots["timing"] = {"charge_step_ms": charge_step_ms}
    return robots


def console_of_company(s, robots=()):
    """A console whose first start made its account, given the demo company
    (and ROBOTS, stored as binding would have stored them), then started again."""
    console = s.start_console()
    wait_until(lambda: console.eval("userName").startswith("PC_"), what="the console's account")
    console.stop()
    db = s.database()
    db.execute("UPDATE user SET company = ?", (COMPANY,))
    for sn in robots:
        robot = ROBOTS[sn]
        db.execute("INSERT INTO robot (sn, name, hardware_version, has_battery, msg_encrypt, cloud) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   (sn, robot["name"], robot["model"], 0 if robot.get("battery") is False else 1,
                    1 if robot.get("encrypt") else 0, robot["cloud"]))
    db.commit()
    db.close()
    with open(os.path.join(s.storage_root, "setting.ini"), "w") as f:
        f.write("[Common]\nlog=true\nagreeGdpr=true\n")
    console = s.start_console()
    console.wait_visible("robotList")
    return console


def states(console):
    return dict(json.loads(console.eval(ROBOT_STATES)))


def wait_status(console, sn, status, timeout=20):
    wait_until(lambda: states(console).get(sn) == status, timeout, what="%s to be %s" % (sn, status))


def received(lab, sn, title, business=None):
    return [m for m in lab.received(sn) if m["title"] == title and (business is None or
                                                                    '"business": "%s"' % business in m["text"])]


def bind(console, sn, password):
    console.click("linkRobotButton")
    console.wait_visible("bindSerial")
    console.click("bindSerial")
    console.type_text(sn)
    console.click("bindPassword")
    console.type_text(password)
    console.key("Return")


def select_and_connect(console, lab, sn):
    console.click("robotItem_" + sn)
    wait_until(lambda: console.eval("tolvoSn") == sn and console.find("connectToggle") is not None
               and console.find("connectToggle")["enabled"], what="the panel of " + sn)
    console.click("connectToggle")
    account = console.eval("userName")
    wait_until(lambda: lab.robot(sn)["locked_by"] == account, what=sn + " under this console's control")
    wait_until(lambda: console.get("connectState", "text") == "Connected", what="the panel connected")
    wait_until(lambda: console.find("powerOffTile")["enabled"], what="the bottom bar enabled")


class RobotPage(unittest.TestCase):
    def test_binding_plain_and_enciphered_robots(self):
        with Scenario("robot-page-binding") as s:
            s.start_prosody()
            lab = s.start_fleet_lab(fleet(bound=False))
            lab.wait_online()
            console = console_of_company(s)
            console.wait_visible("robotListEmpty")
            console.screenshot("empty.png")

            bind(console, LOBBY, ROBOTS[LOBBY]["password"])
            wait_status(console, LOBBY, "unlocked")
            self.assertIsNone(console.find("bindRobot"))
            row = s.database().execute("SELECT name, hardware_version, has_battery, msg_encrypt, cloud "
                                       "FROM robot WHERE sn = ?", (LOBBY,)).fetchall()
            self.assertEqual(row, [("Lobby Guide", "tolvo", 1, 0, "qiniu")])
            # The panel of the new robot asks for its battery and keeps what it hears.
            wait_until(lambda: s.database().execute("SELECT battery_level FROM robot WHERE sn = ?", (LOBBY,))
                       .fetchone()[0] == ROBOTS[LOBBY]["battery_level"], what="the battery stored")
            wait_until(lambda: console.get("batteryLevel", "text") == "%d%%" % ROBOTS[LOBBY]["battery_level"],
                       what="the battery shown")
            self.assertTrue(lab.robot(LOBBY)["bound"])
            self.assertEqual([m["enciphered"] for m in received(lab, LOBBY, "request_bound_robot")], [False])
            self.assertEqual(console.eval("tolvoSn"), LOBBY)
            console.wait_visible("robotPageCtrl")
            console.wait_visible("robotItem_" + LOBBY)

            bind(console, SECURE, ROBOTS[SECURE]["password"])
            wait_status(console, SECURE, "unlocked")
            row = s.database().execute("SELECT hardware_version, msg_encrypt, cloud FROM robot WHERE sn = ?",
                                       (SECURE,)).fetchall()
            self.assertEqual(row, [("tolvo1s", 1, "aliyun")])
            self.assertEqual([m["enciphered"] for m in received(lab, SECURE, "request_bound_robot")], [True])
            tests = received(lab, SECURE, "request_robot_status")
            self.assertFalse(tests[0]["enciphered"], "the encryption test goes plain")
            self.assertTrue(all(m["enciphered"] for m in tests[1:]), "then everything goes enciphered")
            self.assertTrue(all(m["enciphered"] for m in received(lab, SECURE, "request_other_apk_command",
                                                                   "get_language")))
            self.assertEqual(console.get("panelRobotName", "text"), "Secure Courier")
            console.screenshot("bound.png")

            bind(console, HALL, "not-the-password")
            wait_until(lambda: console.get("bindMessage", "text") == "Unmatched password ", what="the refusal")
            self.assertNotIn(HALL, states(console))
            console.click("bindCancel")
            wait_until(lambda: console.find("bindRobot") is None, what="the dialog to close")

            bind(console, "TolvoA01D3f9c04B1E27A", "x")
            wait_until(lambda: console.get("bindMessage", "text") == "Invalid serial number ", what="the serial check")
            console.key("Escape")
            self.assertEqual(sorted(states(console)), sorted([LOBBY, SECURE]))
            self.assertEqual(s.database().execute("SELECT COUNT(*) FROM robot").fetchone()[0], 2)

    def test_connect_settings_and_disconnect(self):
        with Scenario("robot-page-connect") as s:
            s.start_prosody()
            lab = s.start_fleet_lab(fleet(bound=True))
            lab.wait_online()
            console = console_of_company(s, [LOBBY, FRONT, HALL])
            wait_status(console, LOBBY, "unlocked", 30)
            wait_status(console, HALL, "locked")

            # A robot that another console controls shows so, and cannot be taken.
            console.wait_visible("robotWord_" + HALL)
            self.assertEqual(console.get("robotWord_" + HALL, "text"), "occupied")
            console.click("robotItem_" + HALL)
            wait_until(lambda: console.eval("tolvoSn") == HALL, what="the taken robot selected")
            wait_until(lambda: console.find("connectToggle") is not None, what="its panel")
            self.assertFalse(console.find("connectToggle")["enabled"])

            select_and_connect(console, lab, LOBBY)
            self.assertEqual(console.eval("currentConnectedSn"), LOBBY)
            self.assertEqual(states(console)[LOBBY], "locked_by_you")
            wait_until(lambda: console.eval("tolvoLangs.count") == 3, what="the robot's languages")
            console.screenshot("connected.png")

            console.click("volumeTile")
            slider = console.wait_visible("volumeSlider")
            console.click("volumeSlider", dy=slider["h"] // 5)
            wait_until(lambda: lab.robot(LOBBY)["volume"] == console.eval("tolvoVolume") != 8,
                       what="the robot's new volume")
            console.key("Escape")

            console.click("voiceTile")
            console.wait_visible("voicePopup_xiaofeng")
            console.click("voicePopup_xiaofeng")
            wait_until(lambda: lab.robot(LOBBY)["speaker"] == "xiaofeng", what="the robot's new voice")

            console.click("languageTile")
            console.wait_visible("languagePopup_US")
            console.click("languagePopup_US")
            wait_until(lambda: lab.robot(LOBBY)["language"] == "en_US", what="the robot's new language")
            wait_until(lambda: console.eval("tolvoSpeaker") == "Samantha", what="the voices of the new language")
            self.assertFalse(console.find("busyShow")["visible"])

            console.click("motionSettingsTile")
            console.wait_visible("chassisSwitch")
            console.click("chassisSwitch")
            wait_until(lambda: lab.robot(LOBBY)["chassis_motion"] is False, what="the chassis switched off")
            wait_until(lambda: console.eval("chassisMotionEnabled") is False, what="the console to know it")
            console.click("motionSettingsOk")
            self.assertEqual(console.get("robotLocationTile", "dimmed"), True)
            console.click("remoteChargeTile")
            wait_until(lambda: console.get("toastText", "text").startswith("Chassis motion closed"),
                       what="the refusal of a chassis function")
            console.click("toastText")
            console.click("motionSettingsTile")
            console.click("chassisSwitch")
            wait_until(lambda: lab.robot(LOBBY)["chassis_motion"] is True, what="the chassis switched on")
            console.click("motionSettingsOk")

            console.click("robotLocationTile")
            wait_until(lambda: received(lab, LOBBY, "request_other_apk_command", "get_position"), what="the question")
            console.wait_visible("tolvoMsgBox")
            self.assertEqual(console.eval("tolvoMsgBox.title"), "Current location")
            console.click("tolvoMsgBoxOk")

            console.click("connectToggle")
            wait_until(lambda: lab.robot(LOBBY)["locked_by"] == "", what="the robot released")
            wait_until(lambda: console.get("connectState", "text") == "Connect", what="the panel released")
            wait_status(console, LOBBY, "unlocked")
            self.assertEqual(console.eval("currentConnectedSn"), "")
            self.assertFalse(console.find("powerOffTile")["enabled"])

            # Another console takes it.
            lab.lock(LOBBY, by="PC_0THER0000000000000000000000000")
            wait_status(console, LOBBY, "locked")
            wait_until(lambda: not console.find("connectToggle")["enabled"], what="the toggle greyed")
            self.assertEqual(console.get("robotWord_" + LOBBY, "text"), "occupied")

    def test_robot_states_charging_and_power_off(self):
        with Scenario("robot-page-power") as s:
            s.start_prosody()
            lab = s.start_fleet_lab(fleet(bound=True, charge_step_ms=300))
            lab.wait_online()
            console = console_of_company(s, [LOBBY, FRONT])
            wait_status(console, FRONT, "unlocked", 30)

            select_and_connect(console, lab, FRONT)
            lab.set_status(FRONT, "19")
            wait_status(console, FRONT, "emergency_stop")
            wait_until(lambda: console.get("robotWord_" + FRONT, "text") == "emergency stop", what="the list's word")
            wait_until(lambda: not console.find("connectToggle")["enabled"], what="the toggle greyed")
            self.assertEqual(console.eval("currentConnectedSn"), "")
            console.screenshot("emergency.png")
            console.click("toastText")
            lab.set_status(FRONT, "")
            wait_status(console, FRONT, "unlocked")

            select_and_connect(console, lab, FRONT)
            lab.set_status(FRONT, "24")
            wait_status(console, FRONT, "e_skin")
            self.assertEqual(console.get("robotWord_" + FRONT, "text"), "E-skin")
            self.assertEqual(console.eval("currentConnectedSn"), FRONT, "the e-skin does not end control")
            console.click("toastText")
            lab.set_status(FRONT, "")
            wait_status(console, FRONT, "locked_by_you")

            console.click("powerOffTile")
            console.wait_visible("tolvoWarnBoxOk")
            console.click("tolvoWarnBoxOk")
            wait_until(lambda: console.get("powerOffText", "text") == "The robot has powered off", what="the notice")
            wait_status(console, FRONT, "offline")
            wait_until(lambda: not lab.robot(FRONT)["online"], what="the robot switched off")
            console.wait_visible("robotPageOffline")

            select_and_connect(console, lab, LOBBY)
            console.click("remoteChargeTile")
            console.wait_visible("tolvoWarnBoxOk")
            console.click("tolvoWarnBoxOk")
            wait_until(lambda: console.get("toastText", "text").startswith("Start charging"), what="the robot charging")
            wait_status(console, LOBBY, "offline")
            self.assertFalse((console.find("chargeDialog") or {}).get("visible", False))
            console.wait_visible("robotPageOffline")
            self.assertEqual(len(received(lab, LOBBY, "request_other_apk_command", "go_to_charge")), 1)


if __name__ == "__main__":
    unittest.main()
