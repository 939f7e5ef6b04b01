#pragma once

#include <QByteArray>

#include <vector>

// The tables of a TrueType program, read and assembled whole, and the
// big-endian numbers they are made of. A number read past a table's end is 0.

struct TTrueTypeTable {
  QByteArray Tag;
  QByteArray Data;
};

quint16 TrueTypeU16(const QByteArray& Data, qsizetype At);
quint32 TrueTypeU32(const QByteArray& Data, qsizetype At);
void PutTrueType16(QByteArray& Data, qsizetype At, quint16 Value);
void PutTrueType32(QByteArray& Data, qsizetype At, quint32 Value);
void AppendTrueType16(QByteArray& Data, qint32 Value);
void AppendTrueType32(QByteArray& Data, quint32 Value);

// The tables of Font in the order its directory lists them; none when a
// table lies outside the program.
std::vector<TTrueTypeTable> ReadTrueTypeTables(const QByteArray& Font);
QByteArray* FindTrueTypeTable(std::vector<TTrueTypeTable>& Tables, const char* Tag);
const QByteArray* FindTrueTypeTable(const std::vector<TTrueTypeTable>& Tables, const char* Tag);
// The program made of Tables in their order, each checksummed and padded;
// Version is the directory's first word (0x00010000 for outlines in glyf).
QByteArray AssembleTrueType(const std::vector<TTrueTypeTable>& Tables, quint32 Version);
