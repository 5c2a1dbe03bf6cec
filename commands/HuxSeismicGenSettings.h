#pragma once
// One run of the HUX seismic generation where the wizard meets its job: the
// input and output folder as reference texts, the tracking settings and the
// painting options.

#include "HuxTrackingSettings.h"

#include <QString>

namespace Kalvor {

// The "Action for existing HUX cubes" buttons' ids.
enum HuxExistingCubeAction { HuxOverwrite = 0, HuxResume = 1, HuxSkip = 2 };

struct HuxSeismicGenSettings {
  QString input;     // "project : path" of a line, cube, bricked cube or seismic folder
  QString attribute; // a 2D line's attribute child to paint on; empty: its seismic
  QString folder;    // "project : path" of the seismic folder that gets the results
  HuxTrackingSettings tracking;
  int zMultiplication = 1;
  int reflectorWidth = 5;
  bool generateAmplitudes = false;
  HuxExistingCubeAction existingCubeAction = HuxOverwrite;
};

} // namespace Kalvor
