#pragma once
// The project file's compact form of a poly data set: its arrays as they lie
// in memory, each component a column that is stored as it is, as runs of
// equal values, as an arithmetic sequence or narrowed to a smaller type when
// that keeps every bit. Large extrema and surface sets shrink to a fraction of
// VTK's legacy form and are written in one go, without byte swapping.

#include <QByteArray>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cstddef>
#include <functional>
#include <memory>

namespace Kalvor {

class PolyDataBlob {
public:
  // Chooses each column's form; the data set must stay unchanged while the
  // blob is in use. Throws std::invalid_argument unless canEncode.
  explicit PolyDataBlob(vtkPolyData* data);
  ~PolyDataBlob();
  PolyDataBlob(const PolyDataBlob&) = delete;
  PolyDataBlob& operator=(const PolyDataBlob&) = delete;

  // The number of bytes of the compact form.
  std::size_t size() const { return m_size; }
  QByteArray bytes() const;
  // The compact form in pieces, each with its place in it: large arrays
  // straight from the data set, the rest in pieces of about a megabyte. The
  // sink is called from several threads at once for large sets; the first
  // exception it throws is passed on.
  using Sink = std::function<void(std::size_t at, const char* bytes, std::size_t n)>;
  void write(const Sink& sink) const;

  // Whether the data set has a compact form: a plain vtkPolyData whose
  // arrays are all numeric.
  static bool canEncode(vtkDataSet* data);
  static QByteArray encode(vtkPolyData* data) { return PolyDataBlob(data).bytes(); }
  // Whether the bytes start like encode's.
  static bool holds(const QByteArray& bytes);
  // Throws std::runtime_error when the bytes are truncated or damaged.
  static vtkSmartPointer<vtkPolyData> decode(const QByteArray& bytes);

  // The columns with their forms, and where each lies in the blob; known
  // only where the blob is written.
  struct Plan;
  class Layout;

private:
  std::unique_ptr<Plan> m_plan;
  std::unique_ptr<Layout> m_layout;
  std::size_t m_size = 0;
};

} // namespace Kalvor
