#pragma once
// A dialog that leads the user through its pages in the order they were added,
// with Back, Next, Finish and Cancel buttons.
//
// Next is enabled only while the current page is finished (WizardPage::
// pageIsFinished) and is not the last page; pages report edits through
// pageHasChanged. Finish is enabled when the last page is reached; what it
// does belongs to the derived dialog, which connects its clicked() signal.
// Cancel closes the dialog. No button is a default button, so Return in a
// page's field never presses one.

#include <QDialog>
#include <QList>

class QPushButton;
class QStackedWidget;

namespace Kalvor {

class WizardPage;

class Wizard : public QDialog {
  Q_OBJECT
public:
  explicit Wizard(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~Wizard() override;

  // Appends a page; the wizard becomes its Qt parent. The first page is shown first.
  void addPage(WizardPage* page);
  int pageCount() const;
  WizardPage* page(int index) const;
  WizardPage* currentPage() const;
  int currentIndex() const;

  QPushButton* backButton() const { return m_back; }
  QPushButton* nextButton() const { return m_next; }
  QPushButton* finishButton() const { return m_finish; }
  QPushButton* cancelButton() const { return m_cancel; }

  // Back to the first page with the buttons' own labels. A wizard closed by
  // its buttons or its window does this when it is shown again.
  void startOver();

public slots:
  // The page's answers may have changed: Next follows its pageIsFinished when
  // it is the current page.
  void pageHasChanged(QWidget* page);
  // Called with the page the user leaves by Next, before the next page is shown.
  virtual void nextButtonPushed(QWidget* page);

signals:
  // A page was shown by Back or Next, after the buttons were updated.
  void pageShown(QWidget* page);

protected:
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

private slots:
  void goNext();
  void goBack();

private:
  void showPageAt(int index);
  void updateButtons();
  void updateNextButton();

  QStackedWidget* m_stack = nullptr;
  QList<WizardPage*> m_pages;
  QPushButton* m_back = nullptr;
  QPushButton* m_next = nullptr;
  QPushButton* m_finish = nullptr;
  QPushButton* m_cancel = nullptr;
  bool m_startOverWhenShown = false;
};

} // namespace Kalvor
