/*
 * Stores an all-zero dip image under a seismic line and runs the tracking job on that line with
 * the image as its guide. The monitor's lines are dropped on return, so a caller learns the
 * outcome from the dataset.
 */
#pragma once
// A 2D line tracked as the tracking job does it, with a flat dip guide, into
// the line's TRACKING_2D dataset.

#include "DBaseGenericVTKDataSet.h"
#include "CreateUniqueChildname.h"
#include "DBaseSeismicLine.h"
#include "TrackingJobFixture.h"

#include <vtkFloatArray.h>
#include <vtkPointData.h>

namespace Kalvor {

inline void trackLineFlat(const DBaseRef<DBaseSeismicLine>& line, const QString& reference, const QString& dataset,
                          bool newTracker = false)
{
  using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;
  const int traces = int(line->traceCount()), samples = line->sampleCount();
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(samples, traces, 1);
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  values->SetNumberOfValues(vtkIdType(traces) * samples);
  // SetNumberOfValues leaves the memory unset, so the zeros that make the guide flat have to be
  // written.
  values->Fill(0.0f);
  image->GetPointData()->SetScalars(values);
  // A unique name lets the same line be tracked again, for instance with the other tracker, beside
  // the earlier image.
  DBaseRef<DBaseObject> dip = line.create_child(dbase_typename<ImageObject>(), create_unique_childname(line, "dip", QString(), 1), QString(), true);
  DBaseRef<ImageObject>(dip)->setVtkData(image);
  HuxTrackingJob job(nullptr, nullptr);
  RecordingMonitor monitor;
  job.setMonitor(&monitor);
  job.seismicReference = reference;
  job.snapMode = 1;
  job.line2DDataset = dataset;
  job.dipGuide = dip;
  job.useNewLineTracker = newTracker;
  job.run();
}

} // namespace Kalvor
