"""A video call as the console makes it: a lab robot's camera in a video
channel, its moving test pattern drawn by an AVideoWidget in a real window
of the console (read back from the window's pixels), and the robot leaving."""

import unittest

from tolvo_harness import Scenario, wait_until

# The lab pattern's eight bars, left to right, over the top two thirds.
BARS = [(255, 255, 255), (255, 255, 0), (0, 255, 255), (0, 255, 0),
        (255, 0, 255), (255, 0, 0), (0, 0, 255), (0, 0, 0)]

TEST_WINDOW = """
import QtQuick 2.15
import QtQuick.Window 2.15
import AVideoWidget 1.0
Window {
    objectName: "videoTestWindow"
    x: 40; y: 40; width: 640; height: 360
    visible: true
    property int decodedUid: 0
    property int drawnUid: 0
    property int offlineUid: 0
    property int offlineReason: -1
    AVideoWidget { id: robotVideo; objectName: "robotVideo"; anchors.fill: parent }
    Connections {
        target: agoraRtcEngine
        function onFirstRemoteVideoDecoded(uid, width, height, elapsed) {
            decodedUid = uid
            agoraRtcEngine.setupRemoteVideo(uid, robotVideo)
            agoraRtcEngine.enableVideo(true)
        }
        function onFirstRemoteVideoFrameDrawn(uid, width, height, elapsed) { drawnUid = uid }
        function onUserOffline(uid, reason) { offlineUid = uid; offlineReason = reason }
    }
}
"""


def close(pixel, expected, tolerance=60):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, expected))


class RobotVideo(unittest.TestCase):
    def test_robot_pattern_is_drawn_and_its_leaving_is_told(self):
        with Scenario("video-call") as s:
            s.start_prosody()
            console = s.start_console()
            console.eval("Qt.createQmlObject(%r, mainWindow, 'videoTestWindow')" % TEST_WINDOW)
            console.wait_visible("robotVideo")

            channel = "E2EVIDEOCHANNEL0123456789ABCDEF"
            # Watching a robot, as the remote control window does: no picture of our own.
            self.assertEqual(console.eval("agoraRtcEngine.muteLocalVideoStream(true)"), 0)
            self.assertEqual(console.eval("agoraRtcEngine.joinChannel(%r)" % channel), 0)
            self.assertEqual(console.eval("agoraRtcEngine.getChannelName()"), channel)
            robot = s.start_lab_cameras(channel, 7007)

            wait_until(lambda: console.get("videoTestWindow", "drawnUid") == 7007, 30,
                       what="the robot's first picture drawn")
            self.assertEqual(console.get("videoTestWindow", "decodedUid"), 7007)

            def pattern_shown():
                image = console.grab("video.png", window="videoTestWindow")
                y = image.height * 120 // 360
                return all(close(image.pixel((2 * i + 1) * image.width // 16, y), colour)
                           for i, colour in enumerate(BARS))
            wait_until(pattern_shown, 10, interval=0.3, what="the test pattern's bars in the window")

            log = s.log_text()
            self.assertIn("AgoraRtcEngineEvent::onFirstRemoteVideoDecoded (uid: 7007 , width: 640 , height: 360 )", log)
            self.assertIn("AgoraRtcEngineEvent::onFirstRemoteVideoFrame (uid: 7007", log)

            robot.stdin.write(b"stop\n")
            robot.stdin.flush()
            wait_until(lambda: console.get("videoTestWindow", "offlineUid") == 7007, 15,
                       what="userOffline for the robot")
            self.assertEqual(console.get("videoTestWindow", "offlineReason"), 0)
            self.assertIn("AgoraRtcEngineEvent::onUserOffline (reason: 0 )", s.log_text())
            self.assertIn("left %s as 7007" % channel, s.lab_cameras_log())

            self.assertEqual(console.eval("agoraRtcEngine.leaveChannel()"), 0)


if __name__ == "__main__":
    unittest.main()
