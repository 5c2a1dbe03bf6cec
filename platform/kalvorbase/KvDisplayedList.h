#pragma once
// The "Displayed" list beside the project tree: every data set the 3D view
// shows, ticked while it is visible, with show, hide and remove for the
// selected ones. It follows the actor handling as displays come and go.

#include <QWidget>
#include <vtkSmartPointer.h>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class vtkCallbackCommand;
class vtkObject;

namespace Kalvor {

class KvActorHandling;
class KvPropCollection;

class KvDisplayedList : public QWidget {
  Q_OBJECT
public:
  explicit KvDisplayedList(KvActorHandling* handling, QWidget* parent = nullptr);
  ~KvDisplayedList() override;

  QListWidget* list() const { return m_list; }
  QPushButton* showButton() const { return m_show; }
  QPushButton* hideButton() const { return m_hide; }
  QPushButton* removeButton() const { return m_remove; }
  // The collection an item stands for.
  KvPropCollection* collectionAt(int row) const;

public slots:
  void refresh();
  void showSelected();
  void hideSelected();
  void removeSelected();

private:
  static void onChanged(vtkObject*, unsigned long, void* clientData, void*);
  void itemChanged(QListWidgetItem* item);
  void setSelectedVisible(bool on);
  void render();

  vtkSmartPointer<KvActorHandling> m_handling;
  vtkSmartPointer<vtkCallbackCommand> m_observer;
  QListWidget* m_list = nullptr;
  QPushButton* m_show = nullptr;
  QPushButton* m_hide = nullptr;
  QPushButton* m_remove = nullptr;
  bool m_refreshing = false;
};

} // namespace Kalvor
