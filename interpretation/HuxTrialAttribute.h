#pragma once
// An attribute tried on one surface of a surface dataset under the name
// TMP_TEST_ATTRIBUTE: kept under a name of the user's choice, or taken out of
// the stored surface again (its array and its MIN_, MAX_ and AVG_ values) so
// that a trial leaves the dataset as it was.

#include <QString>
#include <vtkSmartPointer.h>

class vtkDataSet;

namespace Kalvor {

class HuxDatabase;

class HuxTrialAttribute {
public:
  static const QString Name;

  // The trial array leaves the row's grid and its values leave the row; the
  // trial columns go from the table once no row holds a value in them.
  static void discard(HuxDatabase& db, const QString& table, int id);

  // The trial array of trialGrid (the row's grid with the trial computed)
  // becomes the row's attribute name, replacing an array of that name, with
  // its MIN_, MAX_ and AVG_ columns and an entry in the dataset's attribute
  // names; the trial itself is then discarded. Throws std::runtime_error when
  // the row or the trial array is missing or the two grids differ in size.
  static void store(HuxDatabase& db, const QString& table, int id, vtkDataSet* trialGrid, const QString& name);

  // Why a name cannot hold a kept attribute; empty when it can.
  static QString refusal(const QString& name);

private:
  static void clearColumns(HuxDatabase& db, const QString& table, int id);
};

} // namespace Kalvor
