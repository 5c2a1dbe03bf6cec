#pragma once
// The volume attributes command's runs: on a bricked cube, the chosen
// attribute block by block into a new bricked cube child; on a plain cube, an
// empty "DIP" cube.

#include "Array3D.h"
#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "InputDataRange.h"

#include <QString>

#include <functional>

class vtkImageData;

namespace Kalvor {

class CommandSeismicVolumeAttributes;
class ISeismicVolumeAttribute;
class Streamer3DGridReader;
struct Volume;

// Where the runs' information boxes go (title, text); the interface target
// installs message boxes, tests their own.
using HuxVolumeAttributeInform = std::function<void(const QString& title, const QString& text)>;
HuxVolumeAttributeInform setVolumeAttributeInform(HuxVolumeAttributeInform inform);

// The extraction box of a writer block (the block enlarged by the half
// windows, cut to the grid) and the block's offset inside it.
struct HuxBlockExtraction {
  vec<unsigned int, 3> start;
  vec<unsigned int, 3> end;
  vec<unsigned int, 3> offset;
};
// Margins per axis: time, crossline, inline.
HuxBlockExtraction blockExtraction(const InputDataRange& block, const vec<unsigned int, 3>& margin,
                                   const vec<unsigned int, 3>& gridSize);

// False, after an information box, when the folder exists or cannot be made.
bool makeDirectory(const QString& path, const QString& title);

// One block: the attribute on the extracted volumes (dips may be null), the
// block's samples into volume, the defined values into range.
void computeVolumeAttributeBlock(ISeismicVolumeAttribute& attribute, vtkImageData* amplitude,
                                 vtkImageData* inlineDip, vtkImageData* crosslineDip, float undefined,
                                 const HuxBlockExtraction& box, int windowX, int windowY, int windowT,
                                 Volume& volume, float range[2]);

// The brick run; returns the new child, null when the run stopped at the
// output folder.
DBaseRef<DBaseSeismicBrickCube> computeVolumeAttributeCube(DBaseRef<DBaseSeismicBrickCube> cube,
                                                           CommandSeismicVolumeAttributes* command);

// Copies the source's geometry into the target with that amplitude range and
// adds the outline child.
void createBrickCubeOutline(const DBaseRef<DBaseSeismicBrickCube>& source, DBaseRef<DBaseSeismicBrickCube>& target,
                            const float range[2]);

// The plain cube run: a "DIP" cube (a free name) beside the cube, no values.
DBaseRef<DBaseSeismicCube> createDipCube(DBaseRef<DBaseSeismicCube> cube);

} // namespace Kalvor
