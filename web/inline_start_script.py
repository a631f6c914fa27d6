#!/usr/bin/env python3
"""Writes the page's index.html with quillcase-start.js inside it, where the
source page loads it, and the script's hash in the page's
Content-Security-Policy, which allows that one inline script and no other.
Inline, the script runs as soon as the browser has read the page's head,
not after a request of its own.

Usage: inline_start_script.py INDEX_HTML START_JS OUTPUT"""

import base64
import hashlib
import sys

TAG = '<script src="quillcase-start.js" async></script>'
POLICY = "script-src 'self'"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    page = open(sys.argv[1], encoding="utf-8").read()
    script = open(sys.argv[2], encoding="utf-8").read()
    if page.count(TAG) != 1 or page.count(POLICY) != 1 or "</script" in script.lower():
        sys.exit("inline_start_script.py: the page must load the start script and allow scripts of its origin "
                 "once each, and the script must not end a script element")
    digest = base64.b64encode(hashlib.sha256(script.encode("utf-8")).digest()).decode("ascii")
    page = page.replace(TAG, "<script>" + script + "</script>").replace(POLICY, "%s 'sha256-%s'" % (POLICY, digest))
    with open(sys.argv[3], "w", encoding="utf-8") as out:
        out.write(page)


if __name__ == "__main__":
    main()
