#pragma once
// Adds one attribute, taken from a bricked cube's traces at the surfaces'
// times, to every surface of a surface dataset of the module database.

#include "PrestepCmd.h"

namespace Kalvor {

class CommandSeismicSurfaceAttributes : public PrestepCmd<CommandSeismicSurfaceAttributes> {
  Q_OBJECT
  // 0 Amplitude, 1 RMS, 2 Facies, 3 Amplitude Anomaly, 4 User defined.
  Q_PROPERTY(int attributeType_ MEMBER attributeType_)
  Q_PROPERTY(QString attributeName_ MEMBER attributeName_)
  // The seismic object whose module database holds the surfaces, as reference text.
  Q_PROPERTY(QString surfaceSeismic_ MEMBER surfaceSeismic_)
  Q_PROPERTY(QString surfaceDataset_ MEMBER surfaceDataset_)
  Q_PROPERTY(float startTime_ MEMBER startTime_)
  Q_PROPERTY(float endTime_ MEMBER endTime_)
  // The RMS window above and below the surface, in the cube's time unit.
  Q_PROPERTY(float timeAbove_ MEMBER timeAbove_)
  Q_PROPERTY(float timeBelow_ MEMBER timeBelow_)
  Q_PROPERTY(QString userFunction_ MEMBER userFunction_)
  Q_CLASSINFO("attributeType_", "0 Amplitude, 1 RMS, 2 Facies, 3 Amplitude Anomaly, 4 User defined")
  Q_CLASSINFO("attributeName_", "The name of the new attribute (not TIME, AMP or ABSAMP)")
  Q_CLASSINFO("surfaceSeismic_", "The seismic object whose module database holds the surfaces, as demo : /Seismic/SyntheticBricks")
  Q_CLASSINFO("surfaceDataset_", "The surface dataset")
  Q_CLASSINFO("timeAbove_", "RMS window above the surface (ms)")
  Q_CLASSINFO("timeBelow_", "RMS window below the surface (ms)")
  Q_CLASSINFO("userFunction_", "A function of AMP, TIME, INL, CRL, X and Y")
public:
  static constexpr const char* TypeText = "Seismic Surface Attributes";
  static constexpr const char* NamedOp = "named_op_command_seismic_surface_attributes";

  CommandSeismicSurfaceAttributes();
  explicit CommandSeismicSurfaceAttributes(const QString& name);
  ~CommandSeismicSurfaceAttributes() override;

  // "Amplitude", "RMS", "Facies", "Amplitude Anomaly", "User defined"; empty for others.
  static QString attributeTypeString(int type);

  int getAttributeType() const { return attributeType_; }
  QString getAttributeName() const { return attributeName_; }
  QString getSurfaceSeismic() const { return surfaceSeismic_; }
  QString getSurfaceDataset() const { return surfaceDataset_; }
  float getStartTime() const { return startTime_; }
  float getEndTime() const { return endTime_; }
  float getTimeAbove() const { return timeAbove_; }
  float getTimeBelow() const { return timeBelow_; }
  QString getUserFunction() const { return userFunction_; }
  void setAttributeType(const int& type) { attributeType_ = type; }
  void setAttributeName(const QString& name) { attributeName_ = name; }
  void setSurfaceSeismic(const QString& seismic) { surfaceSeismic_ = seismic; }
  void setSurfaceDataset(const QString& dataset) { surfaceDataset_ = dataset; }
  void setStartTime(const float& time) { startTime_ = time; }
  void setEndTime(const float& time) { endTime_ = time; }
  void setTimeAbove(const float& time) { timeAbove_ = time; }
  void setTimeBelow(const float& time) { timeBelow_ = time; }
  void setUserFunction(const QString& function) { userFunction_ = function; }

  QString documentation() const override;
  void set_default_values() override;

  // Defined start values: amplitude, no window.
  int attributeType_ = 0;
  QString attributeName_;
  QString surfaceSeismic_;
  QString surfaceDataset_;
  float startTime_ = 0.0f;
  float endTime_ = 0.0f;
  float timeAbove_ = 0.0f;
  float timeBelow_ = 0.0f;
  QString userFunction_;
};

} // namespace Kalvor
