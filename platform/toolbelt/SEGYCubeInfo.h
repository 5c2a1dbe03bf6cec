#pragma once
// The description of a bricked cube that a new cube of the same survey is
// made from: its text fields (the first is the cube's name, kept in the brick
// file's header), its line and time numbering and its brick grid.

#include "Info3DGrid.h"

#include <string>
#include <vector>

namespace Kalvor {

class Streamer3DGridReader;

class SEGYCubeInfo {
public:
  std::vector<std::string> texts{std::string()};
  int inlineRange[3] = {0, 0, 1};      // first, last, step
  int crosslineRange[3] = {0, 0, 1};
  double timeRange[3] = {0.0, 0.0, 1.0};
  Info3DGrid grid;

  // The reader's grid and name with the cube's numbering, which the brick
  // file does not hold.
  static SEGYCubeInfo fromReader(const Streamer3DGridReader& reader, const int inlineRange[3],
                                 const int crosslineRange[3], const double timeRange[3]);
};

} // namespace Kalvor
