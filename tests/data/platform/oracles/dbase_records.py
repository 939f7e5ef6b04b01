#!/usr/bin/python3
"""Prints a dBase or FoxPro table as dbfread reads it, in the lines of
workbook_cells.py: the field names as row 0, each record as a row after it.

dbfread takes the code page from the table's language driver byte. A table
whose byte names none is read in the code page of a ".cpg" file beside it,
else in the designer's legacy code page, Korean (cp949). A memo file that
is missing gives no memos, as the designer reads such a table.
"""
import datetime
import decimal
import os
import re
import sys

import dbfread


def stated_encoding(path):
    cpg = os.path.splitext(path)[0] + ".cpg"
    if os.path.exists(cpg):
        text = open(cpg, encoding="ascii").read().strip().upper()
        if text.replace("-", "") == "UTF8":
            return "utf-8"
        number = re.search(r"(\d+)$", text)
        return "cp" + number.group(1)
    return "cp949"


def main(path):
    with open(path, "rb") as table:
        driver = table.read(32)[29]
    encoding = None if driver else stated_encoding(path)
    table = dbfread.DBF(path, encoding=encoding, char_decode_errors="replace", load=True,
                        ignore_missing_memofile=True)
    print("sheet\t" + os.path.basename(path))
    for column, name in enumerate(table.field_names):
        print("0\t%d\ttext\t%s" % (column, name))
    for row, record in enumerate(table.records, start=1):
        for column, value in enumerate(record.values()):
            if value is None or value == "":
                continue
            if isinstance(value, str):
                kind, text = "text", value.rstrip(" ")
            elif isinstance(value, bool):
                kind, text = "bool", "TRUE" if value else "FALSE"
            elif isinstance(value, (int, float, decimal.Decimal)):
                kind, text = "number", "%.15g" % float(value)
            elif isinstance(value, datetime.datetime):
                kind, text = "datetime", value.strftime("%Y-%m-%d %H:%M:%S")
            elif isinstance(value, datetime.date):
                kind, text = "date", value.isoformat()
            else:
                continue
            print("%d\t%d\t%s\t%s" % (row, column, kind, text))


if __name__ == "__main__":
    sys.stdout.reconfigure(encoding="utf-8")
    main(sys.argv[1])
