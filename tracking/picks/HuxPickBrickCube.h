#pragma once
// A pick that tracks a bricked cube one loaded brick at a time. The caller
// lends it the brick (and, for dip steering, the guiding bricks at the same
// position), the brick's position and the reader's grid; trackAll then
// tracks every slice of the brick in the direction class's sense, turns the
// brick-local positions into the cube's lines and times and keeps what lies
// in the brick's own span.
//
// Brick frame, with core = brickSize - 2 * border and the position (p0, p1,
// p2) along time, crosslines and inlines: the brick's first own inline is
// first inline + inline step * p2 * core (I0), its first own crossline
// likewise (C0), and its first sample (border included) lies at
// time start + (p0 * core - border) * time step. Its own span runs from I0
// to I0 + inline step * core and from C0 to C0 + crossline step * core (both
// ends included, within the cube): neighbours share one line.

#include "HuxBrickPiece.h"
#include "HuxBrickTracking.h"
#include "HuxPick.h"

#include "Brick.h"
#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"
#include "Info3DGrid.h"
#include "vec.h"

#include <string>
#include <utility>
#include <vector>

namespace Kalvor {

class HuxPickBrickCube : public HuxPick {
public:
  HuxPickBrickCube(DBaseRef<DBaseSeismicBrickCube> cube, std::string sliceInfo);
  ~HuxPickBrickCube() override;

  void setTimeRange(const double range[3]) override;
  // Re-reads the line and time ranges and the stop criteria's start time.
  void updateRanges() override;
  // The inline or crossline named by the slice info, read line by line from
  // the bricked cube, with display data and the "SP" array.
  void trackPickedSlice() override;
  void sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line, int secondLine,
                 double tmin, double tmax) override;

  // Tracks every slice of the current brick into out (whose brick id and
  // tracking type the caller has set). Nothing without a brick or grid.
  // When the criteria delete short horizons, the ones that run on into a
  // neighbouring brick are kept and listed in pieces (when given), to be
  // judged with their continuations (HuxBrickShortChains).
  void trackAll(HuxBrickTracking& out, std::vector<HuxBrickPiece>* pieces = nullptr);
  // Brick-local point positions of a tracked slice to the cube's lines and
  // times; then the points outside the brick's own span go, and horizons
  // left with fewer than 2 points.
  void toCubeCoordinates(HuxSlice& slice) const;
  void clipToBrick(HuxSlice& slice) const;
  // The deletion of short horizons, judged after clipping by the traces a
  // horizon has inside the cube (never by the padding past its edges). A
  // horizon that runs on into a neighbouring brick (it ends on a line shared
  // with one, or at the brick's top or bottom where another layer follows)
  // is kept: its length in the cube is not known inside this brick.
  void deleteShortHorizons(HuxSlice& slice, int limit, int brickId, std::vector<HuxBrickPiece>* pieces) const;

  const DBaseRef<DBaseSeismicBrickCube>& cube() const { return m_cube; }
  void setDipCube(DBaseRef<DBaseSeismicBrickCube> cube) { m_dipCube = std::move(cube); }
  void setAzimuthCube(DBaseRef<DBaseSeismicBrickCube> cube) { m_azimuthCube = std::move(cube); }
  const DBaseRef<DBaseSeismicBrickCube>& dipCube() const { return m_dipCube; }
  const DBaseRef<DBaseSeismicBrickCube>& azimuthCube() const { return m_azimuthCube; }
  void setSliceStep(int step) { m_sliceStep = step < 1 ? 1 : step; }
  void setSeismicBrick(const Brick* brick) { m_brick = brick; }
  void setDipBrick(const Brick* brick) { m_dipBrick = brick; }
  void setAzimuthBrick(const Brick* brick) { m_azimuthBrick = brick; }
  void setBrickPosition(const vec<unsigned int, 3>& position) { m_position = position; }
  const vec<unsigned int, 3>& brickPosition() const { return m_position; }
  void setGrid(const Info3DGrid* grid) { m_grid = grid; }
  unsigned int sliceIndex() const { return m_sliceIndex; }

protected:
  // 0 inline, 1 crossline, 2 inline diagonal, 3 crossline diagonal.
  // The family's own: 0 and no slice image.
  virtual int brickTrackingType() const { return 0; }
  // The current slice of the current brick, or of a guiding brick.
  virtual vtkSmartPointer<vtkImageData> brickSlice(const Brick* brick, const int inlines[3], const int crosslines[3],
                                                   const double times[3]) const;
  vtkSmartPointer<vtkImageData> guideSlice(const Brick* brick, const DBaseRef<DBaseSeismicBrickCube>& guide) const;
  const Brick* dipBrick() const { return m_dipBrick; }
  const Brick* azimuthBrick() const { return m_azimuthBrick; }
  const Info3DGrid* grid() const { return m_grid; }

private:
  struct Frame {
    int il[3], xl[3];
    double t[3];
    int core = 0, border = 0, brickSize = 0;
    int I0 = 0, C0 = 0;
    double firstTime = 0.0; // of the brick's first sample
    int lastOwnInline = 0, lastOwnCrossline = 0;
  };
  Frame frame() const;
  std::vector<unsigned int> sliceIndices(const Frame& f) const;
  void readRanges();

  DBaseRef<DBaseSeismicBrickCube> m_cube;
  DBaseRef<DBaseSeismicBrickCube> m_dipCube;
  DBaseRef<DBaseSeismicBrickCube> m_azimuthCube;
  int m_sliceStep = 1;
  const Brick* m_brick = nullptr;
  const Brick* m_dipBrick = nullptr;
  const Brick* m_azimuthBrick = nullptr;
  vec<unsigned int, 3> m_position;
  const Info3DGrid* m_grid = nullptr;
  unsigned int m_sliceIndex = 0;
  // The cube lines of each cell of the current diagonal slice, from its image.
  std::vector<std::pair<int, int>> m_diagonalCells;
};

} // namespace Kalvor
