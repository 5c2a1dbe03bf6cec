/*
 * Holds a cube in memory, writes it out in bricks and opens a brick file for random reads. A test
 * sets cells through at, calls write, then asks reader for the same path and looks values up at
 * the positions coord gives.
 */
#pragma once
// A small bricked cube of chosen values and numbering written to a file,
// and reading any bricked cube file back at host coordinates.

#include "CubeCoord.h"
#include "RandomBrickReader.h"
#include "Streamer3DGridReader.h"
#include "Streamer3DGridWriter.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

struct GeobodyTestCube {
  int inl[3] = {1, 1, 1};
  int crl[3] = {1, 1, 1};
  double time[3] = {0.0, 0.0, 4.0};
  int ni = 1, nj = 1, nk = 1;
  std::vector<float> values; // inline slowest, samples fastest

  GeobodyTestCube(int inlineFirst, int inlineStep, int crosslineFirst, int crosslineStep, double timeFirst,
                  double timeStep, int nInlines, int nCrosslines, int nSamples, float fill)
      : ni(nInlines), nj(nCrosslines), nk(nSamples),
        values(std::size_t(nInlines) * nCrosslines * nSamples, fill)
  {
    inl[0] = inlineFirst;
    inl[2] = inlineStep;
    // The last number is inclusive: first 100, step 2 and 5 inlines give 100 + 4 * 2 = 108.
    inl[1] = inlineFirst + (ni - 1) * inlineStep;
    crl[0] = crosslineFirst;
    crl[2] = crosslineStep;
    crl[1] = crosslineFirst + (nj - 1) * crosslineStep;
    time[0] = timeFirst;
    time[2] = timeStep;
    time[1] = timeFirst + (nk - 1) * timeStep;
  }
  // With nj = 3 and nk = 4, cell (1, 2, 3) is value (1 * 3 + 2) * 4 + 3 = 23. Indices are not
  // checked.
  float& at(int i, int j, int k) { return values[(std::size_t(i) * nj + j) * nk + k]; }
  Kalvor::CubeCoord coord(int i, int j, int k) const
  {
    return Kalvor::CubeCoord(inl[0] + i * inl[2], crl[0] + j * crl[2], time[0] + k * time[2]);
  }

  void write(const std::string& path, unsigned int brickSize = 8, unsigned int border = 2) const
  {
    Kalvor::CreateInputParams params;
    params.filename = path;
    // Samples come first because they vary fastest in values.
    params.size = Kalvor::vec<unsigned int, 3>(unsigned(nk), unsigned(nj), unsigned(ni));
    params.brickSize = brickSize;
    params.border = border;
    params.undefValue = std::numeric_limits<float>::max();
    Kalvor::Streamer3DGridWriter writer;
    writer.create(params);
    writer.write_grid(values.data());
    writer.close();
  }
  std::unique_ptr<Kalvor::RandomBrickReader> reader(const std::string& path) const
  {
    // The numbering comes from this object, as write passes only sizes and values to the writer.
    return std::make_unique<Kalvor::RandomBrickReader>(std::make_shared<Kalvor::Streamer3DGridReader>(path), inl,
                                                       crl, time);
  }
};
