"""The local content scheme as a page sees it through fetch, and the forwarding page."""

import os

import harness
import pages

EXTRA_PAGE = "<!doctype html><title>extra</title><p>served from the test folder</p>"
SPACE_PAGE = "<!doctype html><title>a b</title>"


class LocalScheme(harness.EngineTestCase):

    def setUp(self):
        super().setUp()
        self.assets = self.folder("kelto-assets-",
                                  {"extra/page.html": EXTRA_PAGE, "a b": SPACE_PAGE})
        os.symlink("loop", os.path.join(self.assets, "loop"))
        os.symlink("/etc/hostname", os.path.join(self.assets, "outside"))

    def test_every_path_answers_with_status_type_and_the_web_view_origin(self):
        self.service.pages["/probe.html"] = pages.LOCAL_SCHEME_PROBE
        self.service.pages["/other.html"] = pages.OTHER_ORIGIN_PROBE
        app = self.launch_test_host("--url", self.service.url("/probe.html"),
                                    "--assets", self.assets)
        results = self.service.report()
        forwarding = results[0]
        self.assertTrue(forwarding["start"].startswith("<!doctype html>"), forwarding)
        page_length = forwarding["length"]

        expected = {
            "shell://localhost": ("text/html", page_length),
            "shell://localhost/": ("text/html", page_length),
            "shell://localhost/index.html?x=1#top": ("text/html", page_length),
            "shell://localhost/about": ("text/html", page_length),
            "shell://localhost/picture.svg": ("image/svg+xml", page_length),
            "shell://localhost/style.css": ("text/html", page_length),
            "shell://localhost/a%20b": ("text/html", len(SPACE_PAGE)),
            "shell://other/x": ("text/html", page_length),
            "shell://localhost/form": ("text/html", page_length),
            "shell://localhost/extra/page": ("text/html", len(EXTRA_PAGE)),
            "shell://localhost/" + "n" * 300: ("text/html", page_length),
            "shell://localhost/" + "m" * (1 << 20): ("text/html", page_length),
            "shell://localhost/loop": ("text/html", page_length),
            "shell://localhost/outside": ("text/html", page_length),
            # Never shortened at the NUL to the folder's "a b".
            "shell://localhost/a%20b%00.txt": ("text/html", page_length),
        }
        seen_methods = set()
        for result in results:
            with self.subTest(url=result["url"][:80], method=result["method"]):
                # A page of another origin sees an answer only when the answer's
                # Access-Control-Allow-Origin names that origin.
                self.assertNotIn("error", result)
                self.assertEqual(result["status"], 200)
                if result["url"] == "shell://localhost/":
                    # GET, HEAD and GET with a Range header: every method gets the same whole
                    # answer, status 200.
                    self.assertEqual(result["contentType"], "text/html")
                    self.assertEqual(result["length"], page_length)
                else:
                    content_type, length = expected[result["url"]]
                    self.assertEqual(result["contentType"], content_type)
                    self.assertEqual(result["length"], length)
                seen_methods.add(result["method"])
        self.assertEqual(seen_methods, {"GET", "POST", "HEAD"})

        # Once the web view shows another origin, the answers still name the first one, so that
        # page is refused them.
        refused = self.service.report()
        self.assertIn("error", refused)
        self.close_through_window_manager(app.main_window())
        self.assert_quiet_exit(app)

    def test_the_forwarding_page_goes_on_to_the_service(self):
        # The stand-in also acts as the proxy for https, so it sees where the web view goes next.
        proxy = {"https_proxy": self.service.origin, "http_proxy": self.service.origin,
                 "no_proxy": ""}
        app = self.launch_test_host("--url", "shell://localhost/", extra_env=proxy)
        target = self.service.connects.get(timeout=20)
        self.assertEqual(target, f"{harness.SERVICE_HOST}:443")
        self.close_through_window_manager(app.main_window())
        self.assertEqual(app.wait(10), 0)


if __name__ == "__main__":
    import unittest
    unittest.main()
