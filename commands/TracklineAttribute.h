#pragma once
// A volume attribute read from the stored tracklines of a cube, one brick at
// a time.

#include "HuxSlice.h"
#include "ISeismicVolumeAttribute.h"

#include <QList>

#include <mutex>

namespace Kalvor {

class TracklineAttribute : public ISeismicVolumeAttribute {
public:
  explicit TracklineAttribute(const SeismicVolumeAttributeArgs& args) : ISeismicVolumeAttribute(args) {}
  int inputMask() const override { return InputSeismic | InputInlineTracklines | InputCrosslineTracklines; }

  DBaseRef<DBaseSeismicBrickCube> cube_;
  QString table_;
  int brickCounter_ = 0;

protected:
  // The inline horizons of the brick the counter names; empty when the
  // database cannot be opened. Advances the counter.
  void loadNextBrickHorizons(QList<HuxHorizon>& horizons);

private:
  // Blocks are computed on several threads: one load at a time.
  std::mutex loadMutex_;
};

} // namespace Kalvor
