#pragma once
// The settings of surface generation from tracked horizons. The surface jobs
// write the fields directly; the generation drivers read them through the
// getters or directly. Fields are in their storage order.
//
// Defaults: 3 connections for a point, 2 for a horizon, 2 iterations, no
// merging of temporary surfaces (dT 2 ms), none stored, 20 surfaces per snap
// mode, surfaces kept above 0 points; brick merging with 10 matching and 0
// miss-matching points, brick surfaces below 5 % of the largest ignored, no
// temporary brick surfaces, no extrapolation, interpolation or snapping
// (tolerance 1); duplicates kept; U-turn length 2.

namespace Kalvor {

class HuxSurfGenCriteria {
public:
  int minConnectionsPoint = 3;
  int minConnectionsHorizon = 2;
  int iterationsPerSurface = 2;
  bool mergeTemporarySurfaces = false;
  double deltaTime = 2.0; // ms
  bool storeTemporarySurfaces = false;
  int maxSurfaces = 20; // per snap mode
  int deleteSmall = 0;  // a kept surface has more points than this
  int minMatchingPoints = 10;
  int maxMissMatchPoints = 0;
  int ignoreSmallBrickPercent = 5;
  bool storeTemporaryBrickSurfaces = false;
  bool extrapolateBrickSurfaces = false;
  bool interpolateBrickSurfaces = false;
  bool snapBrickSurfaces = false;
  int snapTolerance = 1;
  bool deleteDuplicates = false;
  int uTurnLength = 2; // 0 switches the U-turn test off

  int minConnectionsP() const { return minConnectionsPoint; }
  int minConnectionsH() const { return minConnectionsHorizon; }
  int iterations() const { return iterationsPerSurface; }
  bool mergeTemps() const { return mergeTemporarySurfaces; }
  double deltaT() const { return deltaTime; }
  bool storeTemps() const { return storeTemporarySurfaces; }
  int maxSurfs() const { return maxSurfaces; }
  void setMaxSurfs(int count) { maxSurfaces = count; }
  int delSmall() const { return deleteSmall; }
  bool deleteDuplicateSurface() const { return deleteDuplicates; }
  int uTurn() const { return uTurnLength; }
};

} // namespace Kalvor
