#pragma once
// The parameter text of a dataset: entries of a key, one separator character
// and a value, separated by ";" (for example "DATASET_TYPE=SURFACE;").

#include <QString>

namespace Kalvor {

using HuxDatasetParameters = QString;

// The value after the first textual occurrence of key and one separator
// character, up to the next ";" or the end; empty when the key is absent.
QString getInfoValue(const QString& info, const QString& key);
// Replaces the key's entry by key, ":" and value, or appends ";key:value".
void setInfoValue(QString& info, const QString& key, const QString& value);

} // namespace Kalvor
