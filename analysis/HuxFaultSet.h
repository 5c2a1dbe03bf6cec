#pragma once
// The faults of one display, each one line cell of one shared painter.

#include "HuxFault.h"

namespace Kalvor {

struct HuxFaultParameters {
  double maxVerticalSpan = 80.0;
  double maxHorizontalSpan = 3.0;
  int fittingMethod = HuxFault::Linear;
  int minimalPoints = 5;
};

class HuxFaultSet : public HuxDataSet {
public:
  void add(const HuxFault& fault) { m_faults.append(fault); }
  int size() const { return m_faults.size(); }
  void clear() { m_faults.clear(); }
  const QList<HuxFault>& faults() const { return m_faults; }
  // Starts a fault "fault<count>" at every unmarked point of every trace but
  // the last and keeps those with enough points. A fault too small to keep
  // gives its points back: their marks return to what they were before it.
  void build(HuxTraceMap& map, const HuxFaultParameters& parameters);
  void createDisplayData(const DBaseRef<DBaseObject>& seismic);

private:
  QList<HuxFault> m_faults;
};

} // namespace Kalvor
