#pragma once

#include "data/RegistroCliente.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Client files for the tests, written byte for byte as the window program
// stores them, and the folder checks that show a leftover file.
namespace RecordFiles {

// Slot name and text; the slots a record leaves out are empty.
using SlotTexts = QList<QPair<const char*, QString>>;

QByteArray bytesOf(const TRegistroCliente& record);
// Every byte of the record set to `byte`, length bytes included: a record no
// save of ours would write, so any byte of it that survives shows.
TRegistroCliente filled(char byte);
QByteArray recordBytes(const SlotTexts& texts);

// Writes the bytes as the whole file, making the folders above it first.
bool writeFile(const QString& path, const QByteArray& bytes);
bool writeRecord(const QString& path, const SlotTexts& texts);
// The file's bytes, or none when it cannot be read.
QByteArray readFile(const QString& path);

// Every name in the folder, hidden ones included, sorted.
QStringList entries(const QString& folder);

} // namespace RecordFiles
