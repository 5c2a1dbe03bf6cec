#pragma once
// Rows written while one is alive reach the project file together when it is
// committed, or not at all: an object whose files are written first is never
// found without them after a crash.

#include "DBase.h"

namespace Kalvor {

class DBaseTransaction {
public:
  explicit DBaseTransaction(DBase& dbase) : m_dbase(dbase) { m_dbase.beginChange(); }
  ~DBaseTransaction()
  {
    if (!m_done)
      m_dbase.rollbackChange();
  }
  DBaseTransaction(const DBaseTransaction&) = delete;
  DBaseTransaction& operator=(const DBaseTransaction&) = delete;

  void commit()
  {
    m_dbase.commitChange();
    m_done = true;
  }

private:
  DBase& m_dbase;
  bool m_done = false;
};

} // namespace Kalvor
