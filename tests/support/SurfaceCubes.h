/*
 * Describes a two-reflector model and writes a generated volume into a bricked cube's file. The
 * caller turns the model into a volume between the two calls, so one volume can back either kind
 * of cube.
 */
#pragma once
// Small synthetic cubes with known reflector times for the surface tests:
// a trough and a peak, both dipping, stored as a regular cube or a bricked one.

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "SyntheticSeismic.h"
#include "Streamer3DGridWriter.h"

inline Kalvor::SyntheticSeismic surfaceModel(int inlines = 6, int crosslines = 8)
{
  Kalvor::SyntheticSeismic model;
  model.nInlines = inlines;
  model.nCrosslines = crosslines;
  model.nSamples = 100;
  model.sampleInterval = 4.0;
  Kalvor::SyntheticReflector trough;
  trough.t0 = 120.0;
  trough.dipInline = 2.0;
  trough.dipCrossline = 1.0;
  trough.coefficient = -1.0;
  Kalvor::SyntheticReflector peak;
  peak.t0 = 260.0;
  peak.coefficient = 1.0;
  // This order sets the reflector indexes: 0 is the trough, 1 the peak.
  model.reflectors = {trough, peak};
  return model;
}

inline Kalvor::DBaseRef<Kalvor::DBaseSeismicBrickCube> brickCubeFromVolume(const Kalvor::DBaseRefIFace& parent,
                                                                           const QString& name,
                                                                           const Kalvor::SeismicVolumeData& volume,
                                                                           unsigned int brickSize = 8,
                                                                           unsigned int border = 1)
{
  using namespace Kalvor;
  // The object is created first because its path names the file the writer fills.
  DBaseRef<DBaseSeismicBrickCube> cube =
      DBaseSeismicBrickCube::create(parent, name, SeismicCubeGeometry::fromVolume(volume), name);
  CreateInputParams params;
  params.filename = cube->kvfPath().toStdString();
  // The fastest-running axis comes first, matching samples stored trace by trace with crosslines
  // inside inlines; another order would scramble the cube.
  params.size = vec<unsigned int, 3>(unsigned(volume.nSamples), unsigned(volume.nCrosslines()),
                                     unsigned(volume.nInlines()));
  params.brickSize = brickSize;
  params.border = border;
  Streamer3DGridWriter writer;
  writer.create(params);
  // An empty live list goes in as null, since data() of an empty vector points at no flags.
  writer.write_grid(volume.samples.data(), volume.live.empty() ? nullptr : volume.live.data());
  writer.close();
  return cube;
}
