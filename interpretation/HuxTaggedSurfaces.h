#pragma once
// What the tagged-surface dialog does to the rows of a surface dataset:
// remove them, or copy them into a new surface dataset that names its source.

#include <QString>
#include <QVector>

namespace Kalvor {

class HuxDatabase;

namespace HuxTaggedSurfaces {

// Removes the rows of those ids; an id without a row is passed over.
void remove(HuxDatabase& db, const QString& dataset, const QVector<int>& ids);

// Makes target a new surface dataset (an existing table of that name is
// replaced) holding the rows of those ids with their ids, every column of
// the source (attribute arrays' MIN_/MAX_/AVG_ included) and parameters
// that carry the source's deltas and attribute names.
// Throws std::runtime_error when target is empty or names the source.
void copyToNewDataset(HuxDatabase& db, const QString& source, const QString& target, const QVector<int>& ids);

} // namespace HuxTaggedSurfaces
} // namespace Kalvor
