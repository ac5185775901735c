"""Cookies and local storage survive a restart in the application's own data store."""

import os

import harness
import pages


class Persistence(harness.EngineTestCase):

    def test_cookie_and_local_storage_are_read_back_in_the_next_run(self):
        self.service.pages["/set.html"] = pages.SET_STORAGE
        self.service.pages["/get.html"] = pages.READ_STORAGE

        first = self.launch_test_host("--url", self.service.url("/set.html"))
        written = self.service.report()
        self.assertEqual(written, {"cookie": "kelto_session=abc123", "stored": "stored value"})
        self.close_through_window_manager(first.main_window())
        self.assert_quiet_exit(first)

        second = self.launch_test_host("--url", self.service.url("/get.html"))
        self.assertEqual(self.service.report(), written)
        self.close_through_window_manager(second.main_window())
        self.assert_quiet_exit(second)

        # Kept under the application's identifier in the user's XDG folders, nowhere else.
        identifier = ".".join(reversed(harness.SERVICE_HOST.split("."))) + ".desktop"
        data_dir = os.path.join(self.profile.env["XDG_DATA_HOME"], identifier)
        self.assertTrue(os.path.isfile(os.path.join(data_dir, "cookies.sqlite")))


if __name__ == "__main__":
    import unittest
    unittest.main()
