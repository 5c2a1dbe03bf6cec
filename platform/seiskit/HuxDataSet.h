#pragma once
// The common part of the interpretation records: a kind, a name and the
// painter that holds the record's display data.

#include <boost/shared_ptr.hpp>

#include <string>

namespace Kalvor {

class kvVtkDataPainter;

class HuxDataSet {
public:
  explicit HuxDataSet(int kind = 0) : m_kind(kind) {}

  int kind() const { return m_kind; }
  void setKind(int kind) { m_kind = kind; }

  const std::string& name() const { return m_name; }
  void setName(const std::string& name) { m_name = name; }

  boost::shared_ptr<kvVtkDataPainter> dataPainter() const { return m_painter; }
  void setDataPainter(boost::shared_ptr<kvVtkDataPainter> painter) { m_painter = std::move(painter); }

private:
  int m_kind;
  std::string m_name;
  boost::shared_ptr<kvVtkDataPainter> m_painter;
};

} // namespace Kalvor
