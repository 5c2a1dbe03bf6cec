#pragma once
// Reads each block's inline horizons; computes no values yet, so its output
// stays undefined.

#include "TracklineAttribute.h"

namespace Kalvor {

class TracklineLength : public TracklineAttribute {
public:
  explicit TracklineLength(const SeismicVolumeAttributeArgs& args) : TracklineAttribute(args) {}
  void prepare() override { brickCounter_ = 1; }
  void compute(const Array3D<float>& amplitude, const Array3D<float>& inlineDip, const Array3D<float>& crosslineDip,
               int windowX, int windowY, int windowT, Array3D<float>& output) override;
};

ISeismicVolumeAttribute* createTracklineLength(SeismicVolumeAttributeArgs& args);

} // namespace Kalvor
