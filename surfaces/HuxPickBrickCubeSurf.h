#pragma once
// Surface generation on a bricked cube. Every brick's surfaces are built from
// the brick's four tracking records with the generation core; surfaces of
// neighbouring bricks whose border points coincide are joined into merged
// surfaces, stored as "merge_surf_%1" once no brick of the current layer
// extended them. A brick's surfaces that share points go into one merged
// surface, and a brick surface that continues several merged surfaces makes
// them one, so that a reflector is one merged surface however it lies
// against the bricks. The maximum number of surfaces holds per snap mode, as
// on a cube. Layers of bricks are taken one after the other, the columns of
// a layer in a spiral from the centre. Runs in a job's thread with its own
// database connection and reports only through updateMonitor; database
// errors end the run with a line, surfaces stored before stay.

#include "HuxPickBrickCube.h"
#include "HuxSurface.h"
#include "HuxSurfGenCriteria.h"

#include "DBaseObject.h"

#include <QString>

#include <string>
#include <vector>

namespace Kalvor {

class HuxScopedDatabase;

class HuxPickBrickCubeSurf : public HuxPickBrickCube {
public:
  // Throws DBaseException "Failed to convert %1 to %2" for anything but a bricked cube.
  explicit HuxPickBrickCubeSurf(DBaseRef<DBaseObject> object = DBaseRef<DBaseObject>(),
                                std::string sliceInfo = std::string());
  ~HuxPickBrickCubeSurf() override;

  void mergeSurfaces();
  // The surfaces of one brick, numbered on from surfaceCounter, into out
  // (emptied first).
  void generateBrickSurfaces(int brickId, const vec<unsigned int, 3>& position, int core, HuxScopedDatabase& db,
                             unsigned int& surfaceCounter, std::vector<HuxSurface>& out);

  HuxSurfGenCriteria& criteria() { return m_criteria; }
  const HuxSurfGenCriteria& criteria() const { return m_criteria; }

  QString inlineDataset;
  QString crosslineDataset;
  QString inlineDiagonalDataset;
  QString crosslineDiagonalDataset;
  QString outputDataset;

private:
  struct MergeRun;
  struct Column;

  bool inputsPresent(HuxScopedDatabase& db);
  QString outputParameters() const;
  void prepareOutput(HuxScopedDatabase& db);
  void runLayer(MergeRun& run, HuxScopedDatabase& db, unsigned int layer);
  void mergeColumn(MergeRun& run, const Column& column);
  void uniteMerged(MergeRun& run, unsigned int into, unsigned int from);
  void completeMerged(MergeRun& run, HuxScopedDatabase& db, unsigned int mergedId);
  void finishSurface(HuxSurface& surface);

  HuxSurfGenCriteria m_criteria;
};

} // namespace Kalvor
