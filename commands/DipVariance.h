#pragma once
// The variance of the unit normals that an inline and a crossline time dip
// define, in a window around each sample.

#include "ISeismicVolumeAttribute.h"

class DipVariance : public Kalvor::ISeismicVolumeAttribute {
public:
  explicit DipVariance(const Kalvor::SeismicVolumeAttributeArgs& args) : ISeismicVolumeAttribute(args) {}
  int inputMask() const override { return InputInlineDip | InputCrosslineDip; }
  // The amplitude grid is not read. Along each axis the window reaches half
  // its size before the centre and one sample less after it; elements closer
  // than that to a face stay undefined.
  void compute(const Kalvor::Array3D<float>& amplitude, const Kalvor::Array3D<float>& inlineDip,
               const Kalvor::Array3D<float>& crosslineDip, int windowX, int windowY, int windowT,
               Kalvor::Array3D<float>& output) override;
};

namespace Kalvor {
ISeismicVolumeAttribute* createDipVariance(SeismicVolumeAttributeArgs& args);
}
