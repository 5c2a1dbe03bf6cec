/*
 * Carries the settings of a volume attribute run: which attribute, its window, its inputs and the
 * output name. Plain values are Qt properties, while the two time-dip cubes are references reached
 * by name or through typed accessors. Setters store whatever they are given, so
 * windowSizeProblem() has to be asked before the sizes are relied on.
 */
#pragma once
// Computes a volume attribute of a cube into a new bricked cube.

#include "PrestepCmd.h"

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"

namespace Kalvor {

class CommandSeismicVolumeAttributes : public PrestepCmd<CommandSeismicVolumeAttributes> {
  Q_OBJECT
  Q_PROPERTY(int category_ MEMBER category_)
  Q_PROPERTY(QString attributeName_ MEMBER attributeName_)
  Q_PROPERTY(QString outputName_ MEMBER outputName_)
  Q_PROPERTY(QString inlTracklines_ MEMBER inlTracklines_)
  Q_PROPERTY(QString crlTracklines_ MEMBER crlTracklines_)
  Q_PROPERTY(int windowSizeX_ MEMBER windowSizeX_)
  Q_PROPERTY(int windowSizeY_ MEMBER windowSizeY_)
  Q_PROPERTY(int windowSizeT_ MEMBER windowSizeT_)
public:
  static constexpr const char* TypeText = "Seismic Volume Attributes";
  static constexpr const char* NamedOp = "named_op_command_seismic_volume_attributes";
  // The window sizes the editor offers, in samples.
  static constexpr int MinWindowSize = 3;
  // Both limits are inclusive. DipVariance halves a size by integer division, so 3 gives a half of
  // 1 and 21 a half of 10; with 21, an axis of 20 samples or fewer has no room for a window and
  // its output is undefined.
  static constexpr int MaxWindowSize = 21;

  CommandSeismicVolumeAttributes();
  explicit CommandSeismicVolumeAttributes(const QString& name);
  ~CommandSeismicVolumeAttributes() override;

  int getCategory() const { return category_; }
  QString getAttributeName() const { return attributeName_; }
  QString getOutputName() const { return outputName_; }
  QString getInlTracklines() const { return inlTracklines_; }
  QString getCrlTracklines() const { return crlTracklines_; }
  int getWindowSizeX() const { return windowSizeX_; }
  int getWindowSizeY() const { return windowSizeY_; }
  int getWindowSizeT() const { return windowSizeT_; }
  DBaseRef<DBaseSeismicBrickCube> getITDRef() const { return itdRef_; }
  DBaseRef<DBaseSeismicBrickCube> getCTDRef() const { return ctdRef_; }
  void setCategory(const int& category) { category_ = category; }
  void setAttributeName(const QString& name) { attributeName_ = name; }
  void setOutputName(const QString& name) { outputName_ = name; }
  void setInlTracklines(const QString& name) { inlTracklines_ = name; }
  void setCrlTracklines(const QString& name) { crlTracklines_ = name; }
  // No range check here or in the property: a size of 30 is kept as it is until
  // windowSizeProblem() reports it.
  void setWindowSizeX(int size) { windowSizeX_ = size; }
  void setWindowSizeY(int size) { windowSizeY_ = size; }
  void setWindowSizeT(int size) { windowSizeT_ = size; }
  void setITDRef(const DBaseRef<DBaseSeismicBrickCube>& ref) { itdRef_ = ref; }
  void setCTDRef(const DBaseRef<DBaseSeismicBrickCube>& ref) { ctdRef_ = ref; }

  // "itdRef_" and "ctdRef_": the time-dip cubes, bricked cubes only.
  QStringList referenceNames() const override;
  // Lets code that knows only a name and a general object fill the typed members below. A further
  // reference needs its name both here and in referenceNames().
  void setReference(const QString& name, const DBaseRef<DBaseObject>& object) override;

  // Why the window sizes cannot be run (empty when they can).
  QString windowSizeProblem() const;

  QString documentation() const override;
  void set_default_values() override;

  int category_ = 0;
  QString attributeName_;
  QString outputName_;
  QString inlTracklines_;
  QString crlTracklines_;
  // The same 5 that set_default_values() assigns; change both together, or a new command and a
  // reset one will differ.
  int windowSizeX_ = 5;
  int windowSizeY_ = 5;
  int windowSizeT_ = 5;
  // Not a Qt property, unlike the values above, so code that walks the properties does not see the
  // two cubes and must go through referenceNames().
  DBaseRef<DBaseSeismicBrickCube> itdRef_;
  DBaseRef<DBaseSeismicBrickCube> ctdRef_;
};

} // namespace Kalvor
