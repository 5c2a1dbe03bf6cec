#pragma once
// What "From List" does with the chosen rows of a dataset: shows tracked
// slices, brick records, a 2D line's tracking, surfaces and the troughs or
// peaks of tracked horizons in the host's 3D view, lists a surface grid's
// attributes and copies rows as new objects into a project folder. Displays
// are not kept: each goes to the view and stays until the user removes it.

#include "DBaseRef.h"

#include <QColor>
#include <QString>
#include <QStringList>

namespace Kalvor {

class HuxDatabase;

class HuxTrackingListDisplay {
public:
  HuxTrackingListDisplay(HuxDatabase& db, const DBaseRef<DBaseObject>& object, const QString& dataset)
      : m_db(db), m_object(object), m_dataset(dataset)
  {
  }

  // Tracked slices (by SLICE_ID), or whole brick records (by BRICK_ID) of a bricked cube.
  void showSlices(const QStringList& keys, const QColor& colour);
  // The one row of a 2D line, also handed to the host's workspace.
  void showLine(const QColor& colour);
  // Monochrome in the colour, or by the attribute when attribute is not empty.
  void showSurfaces(const QStringList& keys, const QString& attribute, const QColor& colour);
  // Points of trough horizons with amplitude >= 0 (positive), or of peak
  // horizons with amplitude <= 0; each row adds its points to one painter.
  // trackingType is the brick records' direction on a bricked cube.
  void showExtrema(const QStringList& keys, bool positive, const QColor& colour, int trackingType);
  // The point arrays of the surface grid, without "scalars".
  QStringList attributeNames(const QString& surface);
  // Copies the rows into the folder as new objects; names that are taken get
  // a number. Returns the names given.
  QStringList sendToFolder(const QStringList& keys, int datasetType, const DBaseRef<DBaseObject>& folder);

  QString keyColumn() const;
  // What the Displayed list calls a row's display: the dataset and the slice or brick.
  QString rowName(const QString& key) const;

private:
  HuxDatabase& m_db;
  DBaseRef<DBaseObject> m_object;
  QString m_dataset;
};

} // namespace Kalvor
