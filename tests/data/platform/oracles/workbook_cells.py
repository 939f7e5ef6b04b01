#!/usr/bin/python3
"""Prints the cells of a workbook as xlrd (.xls) or openpyxl (.xlsx) reads them.

One line per sheet ("sheet<TAB>name") and per cell that holds a value
("R<TAB>C<TAB>kind<TAB>text"), in the kinds the designer keeps: number, text,
bool, date, time, datetime. Errors show as their text, durations as their
elapsed time ("36:30:00"), as the designer shows them.
"""
import datetime
import sys


def duration_text(seconds, code):
    """The elapsed time in the unit the format brackets, then the parts it shows."""
    seconds = round(seconds)
    sign = "-" if seconds < 0 else ""
    seconds = abs(seconds)
    code = code.lower()
    if "[s" in code:
        return sign + str(seconds)
    if "[m" in code:
        text = str(seconds // 60)
    else:
        text = "%d:%02d" % (seconds // 3600, seconds // 60 % 60)
    if "s" in code.replace("[s", ""):
        text += ":%02d" % (seconds % 60)
    return sign + text


def number_text(value):
    return "%.15g" % value


def moment(value):
    if isinstance(value, datetime.datetime):
        if value.time() == datetime.time(0, 0):
            return "date", value.date().isoformat()
        return "datetime", value.strftime("%Y-%m-%d %H:%M:%S")
    if isinstance(value, datetime.date):
        return "date", value.isoformat()
    return "time", value.strftime("%H:%M:%S")


def is_duration_format(code):
    code = code.lower()
    return "[h" in code or "[m" in code or "[s" in code


def xls_cells(path):
    import xlrd

    # Its warnings (a partial last sector) are no cells.
    book = xlrd.open_workbook(path, formatting_info=True, logfile=sys.stderr)
    for sheet in book.sheets():
        print("sheet\t" + sheet.name)
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    if cell.value == "":
                        continue
                    kind, text = "text", cell.value
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    kind, text = "number", number_text(cell.value)
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    kind, text = "bool", "TRUE" if cell.value else "FALSE"
                elif cell.ctype == xlrd.XL_CELL_ERROR:
                    kind, text = "text", xlrd.error_text_from_code[cell.value]
                else:
                    code = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
                    if is_duration_format(code):
                        kind, text = "text", duration_text(cell.value * 86400, code)
                    else:
                        parts = xlrd.xldate_as_tuple(cell.value, book.datemode)
                        if parts[:3] == (0, 0, 0):
                            kind, text = "time", "%02d:%02d:%02d" % parts[3:]
                        else:
                            kind, text = moment(datetime.datetime(*parts))
                print("%d\t%d\t%s\t%s" % (r, c, kind, text))


def xlsx_cells(path):
    import openpyxl

    book = openpyxl.load_workbook(path, data_only=True)
    for sheet in book.worksheets:
        print("sheet\t" + sheet.title)
        for row in sheet.iter_rows():
            for cell in row:
                value = cell.value
                if value is None or value == "":
                    continue
                if isinstance(value, bool):
                    kind, text = "bool", "TRUE" if value else "FALSE"
                elif isinstance(value, datetime.timedelta):
                    kind, text = "text", duration_text(value.total_seconds(), cell.number_format)
                elif isinstance(value, (datetime.date, datetime.time)):
                    kind, text = moment(value)
                elif isinstance(value, (int, float)):
                    kind, text = "number", number_text(value)
                else:
                    kind, text = "text", str(value)
                print("%d\t%d\t%s\t%s" % (cell.row - 1, cell.column - 1, kind, text))


if __name__ == "__main__":
    name = sys.argv[1]
    sys.stdout.reconfigure(encoding="utf-8")
    (xlsx_cells if name.lower().endswith(".xlsx") else xls_cells)(name)
