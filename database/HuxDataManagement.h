#pragma once
// The maintenance work on the module database of one seismic object: list,
// describe, annotate and remove datasets, remove or rename attributes of a
// surface dataset, compact or delete the file, and collect the slices of an
// inline or crossline tracking dataset for the host. Each operation opens the
// database, does its work and closes it again.

#include "HuxSeismicObject.h"

#include <QString>
#include <QStringList>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <functional>

namespace Kalvor {

struct HuxDatasetDescription {
  QString text;           // the parameter pieces, one a line, then "Number of record: %1"
  QStringList attributes; // attribute names of a surface dataset
  bool attributeControls = false;
  bool canSend = false; // an inline or crossline tracking dataset
};

class HuxDataManagement {
public:
  // Told each slice position; false cancels the whole send.
  using Progress = std::function<bool(int position)>;

  struct SliceRange {
    int start = 0;
    int end = -1;
    int step = 0;
  };

  explicit HuxDataManagement(const HuxSeismicObject& object) : m_object(object) {}

  QStringList datasetNames() const;
  HuxDatasetDescription describe(const QString& dataset) const;
  // Appends ";" and the note to the parameters; returns the new text.
  QString annotate(const QString& dataset, const QString& note) const;
  void removeDataset(const QString& dataset) const;
  void removeAttribute(const QString& dataset, const QString& attribute) const;
  // Throws std::runtime_error when the new name is already an attribute.
  void renameAttribute(const QString& dataset, const QString& from, const QString& to) const;
  void shrink() const;
  // False with the reason when the file is in use or cannot be removed.
  bool deleteFile(QString* reason) const;

  // The start, end and step of an inline (0) or crossline (1) dataset.
  SliceRange sliceRange(const QString& dataset, int* type = nullptr) const;
  // The slices of the range appended into one poly data; null when the
  // dataset is of another kind or the progress cancelled. A step of 0 or
  // less reads nothing.
  vtkSmartPointer<vtkPolyData> collectSlices(const QString& dataset, const Progress& progress) const;

private:
  HuxSeismicObject m_object;
};

} // namespace Kalvor
