"""The company page in the console on a first start, verified by the fleet lab's
vendor cloud: a refused name, then the demo company, stored and logged in with."""

import json
import unittest

from tolvo_harness import DEMO_FLEET, Scenario, wait_until

with open(DEMO_FLEET) as f:
    COMPANY = json.load(f)["company"]


class CompanyPage(unittest.TestCase):
    def test_first_start_verifies_the_company_and_logs_in(self):
        with Scenario("company-page") as s:
            s.start_prosody()
            s.start_fleet_lab().wait_online()
            console = s.start_console()
            console.wait_visible("companyNameField")

            console.click("companyNameField")
            console.type_text("NoSuchCompany")
            console.key("Return")
            wait_until(lambda: console.get("companyMessage", "text").startswith("Please enter the company name."),
                       what="the refusal")
            self.assertEqual(console.eval("userCompany"), "")
            self.assertEqual(s.vendor_cloud_state()["verifications"][-1]["enterpriseNum"], "NoSuchCompany")

            console.click("companyNameField")
            console.key("ctrl+a", "BackSpace")
            console.type_text(COMPANY)
            console.click("companySaveButton")
            wait_until(lambda: console.eval("userCompany") == COMPANY, 20, what="the verified company")
            self.assertEqual(s.database().execute("SELECT company FROM user").fetchall(), [(COMPANY,)])
            wait_until(lambda: console.eval("agoraLoginStatus") is True and "AgoraSigEngine::login" in s.log_text(),
                       what="the login with the new company")
            console.wait_visible("privacyPage")  # consent is still missing
            self.assertFalse((console.find("companyNameField") or {}).get("visible", False))
            # The credential reply and the app key stay out of the log.
            self.assertNotIn(s.settings()["rest"]["appKey"], s.log_text())


if __name__ == "__main__":
    unittest.main()
