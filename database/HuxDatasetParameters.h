#pragma once
// The parameter text of a dataset: entries of a key, one separator character
// and a value, separated by ";" (for example "DATASET_TYPE=SURFACE;").

#include <QString>

namespace Kalvor {

using HuxDatasetParameters = QString;

// The value of the first entry whose key is exactly key (after its one
// separator character, up to the next ";" or the end); empty when there is
// no such entry.
QString getInfoValue(const QString& info, const QString& key);
// Replaces the key's entry by key, ":" and value, or appends ";key:value".
void setInfoValue(QString& info, const QString& key, const QString& value);

} // namespace Kalvor
