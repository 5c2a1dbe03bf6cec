#pragma once
// A dataset table in a table view, with a hideable panel of check boxes that
// chooses the shown columns. The key columns are always shown and the blob
// columns never; the checked state of a column survives a change of dataset
// when the new table has a column of the same name.

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QTableView;

namespace Kalvor {

class HuxTableModel;

class HuxTableView : public QWidget {
  Q_OBJECT
public:
  // Shows an information message (title, text); tests replace it.
  using Inform = std::function<void(const QString& title, const QString& text)>;

  explicit HuxTableView(QWidget* parent = nullptr);
  ~HuxTableView() override;

  virtual void setModel(HuxTableModel* model);
  QTableView* tableView() const { return m_table; }
  QGroupBox* columnBox() const { return m_columnBox; }
  QList<QCheckBox*> columnChecks() const;
  void setInform(Inform inform) { m_inform = std::move(inform); }

  // Takes the model off the file and closes the view's connection to it, so
  // that the file can be removed; the next setModel opens it again.
  void releaseFile(const QString& file);

public slots:
  void updateView();

private:
  void buildChecks();
  QString selectStatement() const;

  QGroupBox* m_columnBox;
  QTableView* m_table;
  HuxTableModel* m_model = nullptr;
  QGridLayout* m_columnGrid;
  Inform m_inform;
  int m_releaser = 0;
};

} // namespace Kalvor
