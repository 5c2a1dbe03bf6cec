#pragma once
// Owning holder of one query result; null when no query was run.

#include "HuxTable.h"

#include <memory>

namespace Kalvor {

class HuxTablePtr {
public:
  HuxTablePtr() = default;
  explicit HuxTablePtr(HuxTable* table) : m_table(table) {}
  virtual ~HuxTablePtr();
  HuxTablePtr(HuxTablePtr&&) noexcept = default;
  HuxTablePtr& operator=(HuxTablePtr&&) noexcept = default;

  void reset(HuxTable* table = nullptr) { m_table.reset(table); }
  HuxTable* get() const { return m_table.get(); }
  HuxTable* operator->() const { return m_table.get(); }
  HuxTable& operator*() const { return *m_table; }
  explicit operator bool() const { return bool(m_table); }

private:
  std::unique_ptr<HuxTable> m_table;
};

} // namespace Kalvor
