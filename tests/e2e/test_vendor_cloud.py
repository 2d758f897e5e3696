"""The fleet lab's vendor cloud as the demo runs it: HTTPS on loopback with the lab's
own CA, the demo company known, every call signed."""

import datetime
import hashlib
import json
import ssl
import time
import unittest
import urllib.error
import urllib.request

from tolvo_harness import DEMO_FLEET, Scenario


class VendorCloud(unittest.TestCase):
    def call(self, s, method, url, body=None, sign=True, context=None):
        settings = s.settings()["rest"]
        request = urllib.request.Request(url, method=method, data=body and json.dumps(body).encode())
        if sign:
            seconds, nonce, device = str(int(time.time())), "Zy9Xw8Vu7T", "0A1B2C3D4E5F"
            digest = hashlib.md5((seconds + settings["appKey"] + nonce + device).encode()).hexdigest()
            request.add_header("X-ORV-AppId", settings["appId"])
            request.add_header("X-ORV-Sign", "%s %s %s v2" % (digest, seconds, nonce))
            request.add_header("X-ORV-DeviceId", device)
        if context is None:
            context = ssl.create_default_context(cafile=settings["caCertificates"])
        try:
            with urllib.request.urlopen(request, context=context, timeout=10) as reply:
                return reply.status, json.loads(reply.read())
        except urllib.error.HTTPError as error:
            return error.code, json.loads(error.read())

    def test_the_fleet_lab_plays_the_vendor_cloud(self):
        with Scenario("vendor-cloud") as s:
            s.start_prosody()
            s.start_fleet_lab(DEMO_FLEET)
            root = s.settings()["rest"]["serviceUrl"]
            company = {"enterpriseNum": "TolvoDemo", "serialNum": "TolvoDemo"}

            status, reply = self.call(s, "PUT", root + "/robot", company)
            self.assertEqual((status, reply["success"]), (200, True))
            status, reply = self.call(s, "PUT", root + "/robot", {"enterpriseNum": "Other", "serialNum": "Other"})
            self.assertEqual((status, reply["success"]), (200, False))
            self.assertEqual(s.vendor_cloud_state()["verifications"][-1]["enterpriseNum"], "Other")

            status, reply = self.call(s, "PUT", root + "/robot", company, sign=False)
            self.assertEqual((status, reply["success"]), (401, False))

            base = s.settings()["rest"]["fileServiceUrl"]
            status, reply = self.call(s, "GET", base + "/v2/file-service-rest/file/up-signature"
                                      "?pName=tolvo&validTime=3600&cloudType=2&storageType=2")
            self.assertEqual(status, 200)
            expiry = datetime.datetime.strptime(reply["expiration"], "%Y-%m-%dT%H:%M:%SZ")
            ahead = (expiry - datetime.datetime.utcnow()).total_seconds()
            self.assertTrue(3540 < ahead <= 3600, ahead)

            # Only the lab's CA vouches for it.
            with self.assertRaises(urllib.error.URLError) as refused:
                self.call(s, "PUT", root + "/robot", company, context=ssl.create_default_context())
            self.assertIsInstance(refused.exception.reason, ssl.SSLCertVerificationError)


if __name__ == "__main__":
    unittest.main()
