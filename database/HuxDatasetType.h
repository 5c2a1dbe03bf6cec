#pragma once
// Kinds of dataset in a module database, as the DATASET_TYPE entry of a
// dataset's parameters names them.

#include <QString>

namespace Kalvor {

enum HuxDatasetType {
  InlineTracking = 0,
  CrosslineTracking = 1,
  InlineDiagonalTracking = 2,
  CrosslineDiagonalTracking = 3,
  SurfaceDataset = 5,
  Tracking2D = 6,
  InterpretationSession = 7,
  AttributeGrid = 8,
  NoDataset = 9
};

// Exact, case-sensitive; any other text gives NoDataset.
int huxDatasetTypeFromText(const QString& text);
// The DATASET_TYPE text of a kind; empty for NoDataset and unused codes.
QString huxDatasetTypeText(int type);

} // namespace Kalvor
