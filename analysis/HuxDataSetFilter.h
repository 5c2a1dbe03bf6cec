#pragma once
// A filter over a data set: apply replaces the stored data set by its result.

namespace Kalvor {

class HuxDataSet;

class HuxDataSetFilter {
public:
  virtual ~HuxDataSetFilter() = default;
  // A null data set is ignored.
  void setDataSet(HuxDataSet* dataSet)
  {
    if (dataSet)
      m_dataSet = dataSet;
  }
  // Runs apply; null when no data set was given.
  HuxDataSet* result()
  {
    apply();
    return m_dataSet;
  }
  virtual void apply() = 0;

protected:
  HuxDataSet* m_dataSet = nullptr; // not owned
};

} // namespace Kalvor
