#!/usr/bin/env bash
# Makes the workbooks and tables of tests/data/platform again, with the programs
# that saved them: LibreOffice (soffice), Gnumeric (ssconvert), openpyxl and
# python-dbf. Not run by the build or the tests; run it by hand and look at
# what changed before committing. Files marked "by hand" below get one field
# changed after saving, as the formats' documentation lays them out.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work
cd "$work"

/usr/bin/python3 - <<'PY'
import datetime, openpyxl
from openpyxl.chart import BarChart, Reference
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Kinds"
for row in [("Kind", "Value"), ("number formula", "=1+1.5"), ("text formula", '="ab"&"cd"'),
            ("true formula", "=1>0"), ("false formula", "=1>2"), ("division error", "=1/0"),
            ("not available", "=NA()"), ("plain true", True), ("plain number", 42),
            ("Cyrillic", "Привет"), ("Korean", "홍길동")]:
    ws.append(row)
for cell, kind, value, code in [(13, "date", datetime.date(2021, 3, 4), "yyyy-mm-dd"),
                                (14, "duration", 1.5208333333333333, "[h]:mm:ss"),
                                (15, "time", datetime.time(6, 30), "hh:mm"),
                                (16, "date and time", datetime.datetime(1999, 12, 31, 23, 59, 58), "yyyy-mm-dd hh:mm:ss")]:
    ws["A%d" % cell], ws["B%d" % cell] = kind, value
    ws["B%d" % cell].number_format = code
ws["A17"], ws["B17"] = "sum", "=SUM(B2,B9)"
ws["A18"], ws["B18"] = "long text formula", '=REPT("xyz",100)'
numbers = wb.create_sheet("Numbers")
for i in range(1, 6):
    numbers.append([i, i * i])
chart = BarChart()
chart.add_data(Reference(numbers, min_col=2, min_row=1, max_row=5))
wb.create_chartsheet("Chart").add_chart(chart)
wb.save("source.xlsx")
PY
/usr/bin/python3 - <<'PY'
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Texts"
# Latin and Cyrillic texts by turns: the shared texts run over CONTINUE
# records, and a text split there may change between one and two bytes a character.
for i in range(600):
    ws.append([("Строка номер %d " % i) * 3 if i % 3 == 0 else ("line number %d " % i) * 3, i])
wb.save("long-shared-texts.xlsx")
PY
soffice --headless --convert-to xls --outdir lo long-shared-texts.xlsx
soffice --headless --convert-to xls --outdir lo source.xlsx
soffice --headless --convert-to xlsx --outdir lo source.xlsx
ssconvert -T Gnumeric_Excel:excel_biff7 source.xlsx excel5.xls
printf '"Name,A,20","Count,I","Price,N","Day,D"\n"x",3,1.5,2021-03-04\n"y",,2,\n' > table.csv
ssconvert -T Gnumeric_paradox:paradox table.csv table.db

OUT="$here" /usr/bin/python3 - <<'PY'
import datetime, io, os, shutil, struct, zipfile
import dbf, openpyxl
from openpyxl.chart import BarChart, Reference
books = os.environ["OUT"] + "/workbooks/"
tables = os.environ["OUT"] + "/tables/"

# LibreOffice's .xls; by hand, its third sheet made a chart sheet (BOUNDSHEET
# kind 2, BOF kind 0x20), as LibreOffice writes chart sheets as worksheets.
data = bytearray(open("lo/source.xls", "rb").read())
base = data.index(b"\x09\x08\x10\x00\x00\x06\x05\x00")
at = data.index(b"\x85\x00\x0d\x00")
while data[at + 10:at + 17] != b"\x05\x00Chart":
    at = data.index(b"\x85\x00\x0d\x00", at + 1)
data[at + 9] = 2
bof = base + struct.unpack("<I", data[at + 4:at + 8])[0]
data[bof + 6:bof + 8] = b"\x20\x00"
open(books + "libreoffice-kinds-chartsheet.xls", "wb").write(data)

# The same workbook, by hand, as writers that leave the file's last sector
# partial: the Workbook stream's last sector moved to the end of the file
# (its allocation table entries changed to match), and the file cut after
# the stream's last byte.
sector = 512
fat = sector + sector * struct.unpack_from("<I", data, 76)[0]
link = lambda s: struct.unpack_from("<I", data, fat + 4 * s)[0]
entry = sector + sector * struct.unpack_from("<I", data, 48)[0] + 128
start, size = struct.unpack_from("<II", data, entry + 116)
chain = [start]
while link(chain[-1]) != 0xFFFFFFFE:
    chain.append(link(chain[-1]))
moved = (len(data) - sector) // sector
data += data[sector + sector * chain[-1]:sector + sector * (chain[-1] + 1)]
for s, next_sector in [(chain[-2], moved), (moved, 0xFFFFFFFE), (chain[-1], 0xFFFFFFFF)]:
    struct.pack_into("<I", data, fat + 4 * s, next_sector)
del data[sector + sector * moved + size - sector * (len(chain) - 1):]
open(books + "libreoffice-kinds-partial-last-sector.xls", "wb").write(data)

# Gnumeric's Excel 5 workbook; by hand, code page 1251 and two texts in it.
data = bytearray(open("excel5.xls", "rb").read())
at = data.index(b"\x42\x00\x02\x00\xe4\x04")
data[at + 4:at + 6] = struct.pack("<H", 1251)
at = data.index(b"\x06\x00??????")
data[at + 2:at + 8] = "Привет".encode("cp1251")
at = data.index(b"\x03\x00???")
data[at + 2:at + 5] = "Ёжи".encode("cp1251")
open(books + "gnumeric-excel5-cp1251.xls", "wb").write(data)

shutil.copy("lo/source.xlsx", books + "libreoffice-kinds.xlsx")
shutil.copy("lo/long-shared-texts.xls", books + "libreoffice-long-shared-texts.xls")
# The same package written as a stream: sizes follow each entry in a data descriptor.
raw = io.BytesIO()
class Unseekable(io.RawIOBase):
    def writable(self): return True
    def write(self, b): return raw.write(b)
with zipfile.ZipFile("lo/source.xlsx") as src, zipfile.ZipFile(Unseekable(), "w", zipfile.ZIP_DEFLATED) as dst:
    for info in src.infolist():
        dst.writestr(info.filename, src.read(info.filename))
open(books + "data-descriptors.xlsx", "wb").write(raw.getvalue())

wb = openpyxl.Workbook(iso_dates=True)
ws = wb.active
ws.title = "Dates"
for row in [("Kind", "Value"), ("date", datetime.date(2021, 3, 4)),
            ("date and time", datetime.datetime(1999, 12, 31, 23, 59, 58)), ("time", datetime.time(6, 30)),
            ("duration", datetime.timedelta(hours=36, minutes=30)),
            ("minutes", datetime.timedelta(minutes=95, seconds=5))]:
    ws.append(row)
ws["B5"].number_format = "[h]:mm:ss"
ws["B6"].number_format = "[mm]:ss"
chart = BarChart()
chart.add_data(Reference(ws, min_col=2, min_row=1, max_row=3))
wb.create_chartsheet("Chart").add_chart(chart)
wb.create_sheet("After").append(["last"])
wb.save(books + "openpyxl-isodates-chartsheet.xlsx")

# Gnumeric's Paradox table; by hand, the header's code page and the texts.
source = open("table.db", "rb").read()
for name, codepage, texts in [("gnumeric-cp866.db", 866, ["Москва", "Киев"]),
                              ("gnumeric-cp1252.db", 1252, ["Café", "Zoë"])]:
    data = bytearray(source)
    data[0x6A:0x6C] = codepage.to_bytes(2, "little")
    for at, text in zip((0x806, 0x82A), texts):
        data[at:at + 20] = text.encode("cp%d" % codepage).ljust(20, b"\0")
    open(tables + name, "wb").write(data)

def table(name, fields, kind, codepage, rows):
    t = dbf.Table(tables + name, fields, dbf_type=kind, codepage=codepage)
    t.open(dbf.READ_WRITE)
    for row in rows:
        t.append(row)
    t.close()

table("dbase3-cp437", "name C(20); count N(6,0)", "db3", "cp437", [("Grüße ½", 5), ("Ñandú", None)])
table("dbase3-memo-cp1251", "name C(20); note M; count N(6,0)", "db3", "cp1251",
      [("Привет", "Длинная заметка", 5), ("Ёжик", "", None)])
table("foxpro2-memo-cp866", "name C(20); note M; amount N(8,2)", "fp", "cp866",
      [("Москва", "", 1.5), ("Киев", "текст", None)])
table("visualfoxpro-cp1252", "name C(20); note M; qty I; price Y; stamp T; ratio B", "vfp", "cp1252",
      [("Café", "memo text", 7, 12.5, datetime.datetime(2021, 3, 4, 10, 30), 0.25), ("Zoë", "", -3, 0, None, None)])
# By hand, language driver byte 0: the table names no code page.
for name, codepage, rows in [("dbase3-nocodepage-korean", "cp949", [("홍길동", 1), ("김철수", 2)]),
                             ("dbase3-cpg-1251", "cp1251", [("Привет", 0)])]:
    table(name, "name C(20); count N(6,0)" if "korean" in name else "name C(20)", "db3", codepage,
          rows if "korean" in name else [(rows[0][0],)])
    path = tables + name + ".dbf"
    data = bytearray(open(path, "rb").read())
    data[29] = 0
    open(path, "wb").write(data)
open(tables + "dbase3-cpg-1251.cpg", "w").write("ANSI 1251\n")
PY
