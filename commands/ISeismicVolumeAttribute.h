#pragma once
// One attribute computed for every sample of a cube, block by block.

#include "Array3D.h"
#include "SeismicVolumeAttributeArgs.h"

#include <QStringList>

namespace Kalvor {

class ISeismicVolumeAttribute {
public:
  enum Category { ComplexTrace = 0, Structural = 1, TracklineBased = 2 };
  // Bits of inputMask.
  enum Input { InputSeismic = 1, InputInlineDip = 2, InputCrosslineDip = 4, InputInlineTracklines = 8,
               InputCrosslineTracklines = 16 };

  explicit ISeismicVolumeAttribute(const SeismicVolumeAttributeArgs& args) : args_(args) {}
  virtual ~ISeismicVolumeAttribute();
  ISeismicVolumeAttribute(const ISeismicVolumeAttribute&) = delete;
  ISeismicVolumeAttribute& operator=(const ISeismicVolumeAttribute&) = delete;

  virtual int inputMask() const = 0;
  virtual bool usesWindow() const { return true; }
  // Window sizes in samples: x along inline (axis 2), y along crossline
  // (axis 1), t along time (axis 0). Every grid has the output's extents.
  // A run computes several blocks at once on its threads: calls on
  // different grids may overlap.
  virtual void compute(const Array3D<float>& amplitude, const Array3D<float>& inlineDip,
                       const Array3D<float>& crosslineDip, int windowX, int windowY, int windowT,
                       Array3D<float>& output) = 0;
  // Called once by a run before its first block.
  virtual void prepare() {}

  const SeismicVolumeAttributeArgs& arguments() const { return args_; }

private:
  SeismicVolumeAttributeArgs args_;
};

// "Complex Trace Attributes", "Structural", "Trackline based".
QStringList volumeAttributeCategoryNames();

} // namespace Kalvor
