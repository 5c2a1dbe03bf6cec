#pragma once
// A field naming a project object ("project : /path") with a browse button
// that opens the host's object browser. Browse mode 0 offers folders, any
// other mode the seismic objects. The field itself is read-only: the object
// is chosen in the browser (or by select).

#include "DBaseRef.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace Kalvor {

class ProjectBrowseLineWidget : public QWidget {
  Q_OBJECT
public:
  explicit ProjectBrowseLineWidget(int browseMode = 0, QWidget* parent = nullptr);

  int browseMode() const { return m_mode; }
  // Empty until an object is chosen.
  QString getProject() const { return m_project; }
  // The chosen object's path ("/" for a project's root).
  QString getPath() const { return m_path; }
  QString text() const;

  // Takes the object as if the user had chosen it in the browser.
  void select(const QString& project, const DBaseRef<DBaseObject>& ref);

signals:
  void selectionChanged();

private slots:
  void browse();

private:
  int m_mode;
  QString m_project;
  QString m_path;
  QLineEdit* m_edit = nullptr;
  QToolButton* m_button = nullptr;
};

} // namespace Kalvor
