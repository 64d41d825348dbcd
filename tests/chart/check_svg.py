#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that a chart is a static, self-contained SVG 1.1 document.

    check_svg.py CHART.svg [TEXT...]

The file must parse as XML (xmllint has checked it strictly before); its root is an SVG 1.1
element with a viewBox; it holds no script, event attribute, external or internal reference,
picture, embedded font, foreign object or style sheet; its fonts end in a generic family. Each
TEXT given must appear, as text, in some element's text: a user's cell that came out as text
rather than markup.
"""
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
ALLOWED = {"svg", "title", "desc", "g", "rect", "line", "circle", "path", "text"}


def main():
    path, texts = sys.argv[1], sys.argv[2:]
    root = ET.parse(path).getroot()
    errors = []
    if root.tag != SVG + "svg" or root.get("version") != "1.1" or not root.get("viewBox"):
        errors.append("root is not an SVG 1.1 element with a viewBox")
    if not root.get("font-family", "").endswith("sans-serif"):
        errors.append("the fonts do not end in a generic family")
    all_text = []
    for element in root.iter():
        name = element.tag.replace(SVG, "")
        if name not in ALLOWED:
            errors.append("element %s" % element.tag)
        for attribute in element.attrib:
            if attribute.startswith("on") or "href" in attribute or attribute == "style":
                errors.append("attribute %s on %s" % (attribute, name))
            if "url(" in element.attrib[attribute]:
                errors.append("reference in %s on %s" % (attribute, name))
        all_text.append(element.text or "")
        all_text.append(element.tail or "")
    joined = "".join(all_text)
    for text in texts:
        if text not in joined:
            errors.append("text not found: %r" % text)
    for error in errors:
        print("%s: %s" % (path, error), file=sys.stderr)
    sys.exit(1 if errors else 0)


main()
