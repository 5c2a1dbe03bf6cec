#pragma once
// Small hand-made sections for the tracking rules: each trace holds a few
// narrow events (Gaussian bumps) at chosen sample positions.

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

namespace Kalvor {

class EventSection {
public:
  EventSection(int samples, int traces) : m_samples(samples), m_traces(traces), m_values(size_t(samples) * traces, 0.0f) {}

  // An event of this amplitude at this sample position on traces first .. last.
  EventSection& event(int first, int last, double position, float amplitude, double dipPerTrace = 0.0)
  {
    for (int t = first; t <= last; ++t)
      for (int k = 0; k < m_samples; ++k) {
        const double d = (k - position - dipPerTrace * (t - first)) / 1.2;
        m_values[size_t(t) * m_samples + k] += float(amplitude * std::exp(-d * d));
      }
    return *this;
  }

  const std::vector<float>& values() const { return m_values; }
  int samples() const { return m_samples; }
  int traces() const { return m_traces; }

  vtkSmartPointer<vtkImageData> image(int firstTrace = 0) const
  {
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetExtent(0, m_samples - 1, firstTrace, firstTrace + m_traces - 1, 0, 0);
    auto scalars = vtkSmartPointer<vtkFloatArray>::New();
    scalars->SetNumberOfTuples(vtkIdType(m_values.size()));
    for (size_t i = 0; i < m_values.size(); ++i)
      scalars->SetValue(vtkIdType(i), m_values[i]);
    image->GetPointData()->SetScalars(scalars);
    return image;
  }

private:
  int m_samples;
  int m_traces;
  std::vector<float> m_values;
};

} // namespace Kalvor
