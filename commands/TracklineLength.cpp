/*
 * Registers its creator with the shared factory during static initialisation, so the factory's
 * constructor needs no knowledge of this class. Each compute call takes the next brick number from
 * the base class, starting at the 1 set by prepare.
 */
#include "TracklineLength.h"

#include "SeismicVolumeAttributeFactory.h"

namespace Kalvor {

void TracklineLength::compute(const Array3D<float>&, const Array3D<float>&, const Array3D<float>&, int, int, int,
                              Array3D<float>&)
{
  QList<HuxHorizon> horizons;
  loadNextBrickHorizons(horizons);
}

ISeismicVolumeAttribute* createTracklineLength(SeismicVolumeAttributeArgs& args)
{
  return new TracklineLength(args);
}

namespace {

// Joins the factory when the module loads.
const bool tracklineLengthInstalled = [] {
  SeismicVolumeAttributeFactory::instance()->install(&createTracklineLength, QStringLiteral("Trackline Length"),
                                                      ISeismicVolumeAttribute::TracklineBased);
  return true;
}();

} // namespace

} // namespace Kalvor
