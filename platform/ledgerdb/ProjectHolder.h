#pragma once
// A loaded project as the registry hands it out; a holder of no project gives
// an empty project whose references are all null.

#include <memory>

namespace Kalvor {

class DBase;

class ProjectHolder {
public:
  ProjectHolder() = default;
  explicit ProjectHolder(std::shared_ptr<DBase> project) : m_project(std::move(project)) {}

  DBase& project() const;
  bool isValid() const { return m_project != nullptr; }

private:
  std::shared_ptr<DBase> m_project;
};

} // namespace Kalvor
