#pragma once
// Reads the display data of the slices of a tracking dataset between a start
// and an end slice, in film order. A regular cube's slices without a row are
// skipped; a bricked cube gives one entry per position, empty where no brick
// holds the line. A step of 0 or less reads nothing.

#include <QString>
#include <vtkAppendPolyData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <vector>

namespace Kalvor {

class HuxDatabase;
class HuxSeismicObject;
class Streamer3DGridBase;

struct HuxTrackingScanLoader {
  QString dataset;
  int type = 0; // 0 inline, 1 crossline, 2 inline diagonal, 3 crossline diagonal
  int start = 0;
  int end = 0;
  int step = 1;
  int crosslineStart = -1;
  int crosslineEnd = -1;
  // The cube's line steps: a brick's local slice j lies j steps from its
  // first line, and a diagonal film walks its start crosslines by the
  // crossline step.
  int inlineStep = 1;
  int crosslineStep = 1;

  // Told the id text of each slice found.
  std::vector<vtkSmartPointer<vtkPolyData>> load(HuxDatabase& db,
                                                 const std::function<void(const QString&)>& found) const;
  // A bricked cube's brick tracking records: the bricks whose lines meet the
  // range are read, lines on the step from start are collected per position
  // across the bricks. axisStart is the first inline (inline tracking) or
  // crossline (crossline tracking) of the cube. proceed is told each brick
  // index before it is read and ends the brick loop when it answers false;
  // the entries collected so far are kept.
  std::vector<vtkSmartPointer<vtkPolyData>> loadBricks(HuxDatabase& db, const HuxSeismicObject& cube,
                                                       const Streamer3DGridBase& grid, int axisStart,
                                                       const std::function<bool(int brick)>& proceed) const;
  // Number of film positions from start to end.
  int positions() const;
  // The slice ids in film order.
  std::vector<QString> ids() const;

private:
  void collectBricks(HuxDatabase& db, const HuxSeismicObject& cube, const Streamer3DGridBase& grid, int axisStart,
                     const std::function<bool(int brick)>& proceed,
                     std::vector<vtkSmartPointer<vtkAppendPolyData>>& appenders) const;
};

} // namespace Kalvor
