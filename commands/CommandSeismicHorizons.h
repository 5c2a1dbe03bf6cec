/*
 * Holds the settings of the horizon command: where the result goes and what it is called. Both
 * texts can be reached through the setters or as Qt properties, and neither path checks what it
 * stores.
 */
#pragma once
// Groups the points of a VTK data set into a grid of extremum lists for the
// horizon calculation.

#include "PrestepCmd.h"

#include "DBaseRef.h"

namespace Kalvor {

class CommandSeismicHorizons : public PrestepCmd<CommandSeismicHorizons> {
  Q_OBJECT
  Q_PROPERTY(QString resultDir_ MEMBER resultDir_)
  Q_PROPERTY(QString resultName_ MEMBER resultName_)
  Q_CLASSINFO("resultDir_", "The result folder: its project's name followed by its path, as demo/Seismic")
public:
  static constexpr const char* TypeText = "Seismic Horizons";
  static constexpr const char* NamedOp = "named_op_command_seismic_horizons";

  CommandSeismicHorizons();
  explicit CommandSeismicHorizons(const QString& name);
  ~CommandSeismicHorizons() override;

  QString getResultDir() const { return resultDir_; }
  QString getResultName() const { return resultName_; }
  void setResultDir(const QString& dir) { resultDir_ = dir; }
  void setResultName(const QString& name) { resultName_ = name; }

  QString documentation() const override;
  void set_default_values() override;

  QString resultDir_;
  QString resultName_;
  // Kept apart from resultDir_: setResultDir() changes only the text and leaves this reference as
  // it was, so code that changes one must see to the other.
  DBaseRef<DBaseObject> resultFolderRef_;
};

} // namespace Kalvor
