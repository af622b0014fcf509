#!/usr/bin/env python3
"""Reads an exchange file with xml.etree, independently of the program, and prints its shape:
the root with its version, then one line a section and one line a record (id and child names)."""
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
print("root", root.tag, root.get("version"), ",".join(sorted(root.attrib)))
for section in root:
    print("section", section.tag, len(section))
    for record in section:
        print("record", record.tag, record.get("id"), ",".join(child.tag for child in record))
        for child in record:
            if len(child):
                print("nested", child.tag)
            if child.tag in sys.argv[2:]:
                print("value", child.tag, repr(child.text or ""))
