#pragma once
// The stored form of one tracked slice: its key and its two blobs, made by
// the thread that tracked it so that the thread storing it only inserts.

#include <QByteArray>
#include <QString>

namespace Kalvor {

struct HuxSliceRow {
  QString key;
  QByteArray raw;
  QByteArray display;
  // A slice without horizons or without a key stores nothing.
  bool empty() const { return key.isEmpty(); }
};

} // namespace Kalvor
