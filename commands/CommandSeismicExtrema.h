#pragma once
// Finds the amplitude maxima of every trace of a bricked cube and stores them
// as a poly data object named resultName_ under the result folder.

#include "PrestepCmd.h"

#include "DBaseRef.h"

namespace Kalvor {

class CommandSeismicExtrema : public PrestepCmd<CommandSeismicExtrema> {
  Q_OBJECT
  // The result folder as text: its project's name followed by its path.
  Q_PROPERTY(QString resultDir_ MEMBER resultDir_)
  Q_PROPERTY(QString resultName_ MEMBER resultName_)
  Q_CLASSINFO("resultDir_", "The result folder: its project's name followed by its path, as demo/Seismic")
  Q_CLASSINFO("resultName_", "The name of the new poly data object")
public:
  static constexpr const char* TypeText = "Seismic Extrema";
  static constexpr const char* NamedOp = "named_op_command_seismic_extrema";

  CommandSeismicExtrema();
  explicit CommandSeismicExtrema(const QString& name);
  ~CommandSeismicExtrema() override;

  QString getResultDir() const { return resultDir_; }
  QString getResultName() const { return resultName_; }
  void setResultDir(const QString& dir) { resultDir_ = dir; }
  void setResultName(const QString& name) { resultName_ = name; }

  QString documentation() const override;
  void set_default_values() override;

  QString resultDir_;
  QString resultName_;
  DBaseRef<DBaseObject> resultFolderRef_;
  DBaseRef<DBaseObject> geoTimeRef_;
};

} // namespace Kalvor
