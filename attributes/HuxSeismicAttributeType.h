#pragma once
// The attribute kinds of the seismic attributes job; the values are the item
// data of the wizard's "Attribute Type:" combo box.

namespace Kalvor {

enum class HuxSeismicAttributeType : int {
  RMS = 0,
  Facies = 1,
  AmplitudeAnomaly = 2,
  UserDefined = 3,
  ExternalCube = 4,
};

} // namespace Kalvor
