#pragma once
// Where an export writes a grid: the chosen folder and the grid's name made
// into one plain file name, so that no name (with "/", "\", "..", control
// characters) reaches outside the folder.

#include <QString>

namespace Kalvor {

// The name with separators and control characters replaced by "_"; a name
// that is empty or only dots becomes underscores of its length (at least one).
QString exportFileName(const QString& gridName);
// folder, the platform's separator, exportFileName(gridName).
QString exportFilePath(const QString& folder, const QString& gridName);

// The name of a PDF file: the chosen name, with ".pdf" added unless it ends so.
QString pdfFileName(const QString& chosen);

} // namespace Kalvor
