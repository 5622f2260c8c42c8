# Prints a workbook's entries and cells, to check what XlsxWriter produced:
#   entries: name|method|date_time|crc_ok
#   cells:   REF|type|value   (type "n", "b", "inlineStr")
import sys
import xml.etree.ElementTree as ET
import zipfile

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}

with zipfile.ZipFile(sys.argv[1]) as archive:
    bad = archive.testzip()
    print("testzip|" + ("ok" if bad is None else bad))
    for info in archive.infolist():
        print("entry|%s|%d|%s" % (info.filename, info.compress_type, "-".join(map(str, info.date_time[:3]))))
    workbook = ET.fromstring(archive.read("xl/workbook.xml"))
    for sheet in workbook.iter("{%s}sheet" % NS["m"]):
        print("sheet|" + sheet.get("name"))
    root = ET.fromstring(archive.read("xl/worksheets/sheet1.xml"))
    for cell in root.iter("{%s}c" % NS["m"]):
        kind = cell.get("t", "n")
        if kind == "inlineStr":
            value = cell.find("m:is/m:t", NS).text or ""
        else:
            value = cell.find("m:v", NS).text
        print("cell|%s|%s|%s" % (cell.get("r"), kind, value.encode("unicode_escape").decode("ascii")))
