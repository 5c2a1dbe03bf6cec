/*
 * Drives a stack of pages with Back and Next and keeps the buttons in step with the current page.
 * The stack's index is the single record of the position, and m_pages uses the same order to map
 * it to a page. Moves go through showPageAt, which switches the page, updates the buttons and then
 * emits pageShown. An edit reported by a page refreshes Next alone.
 */
#include "Wizard.h"

#include "WizardPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

QPushButton* plainButton(const QString& text, QWidget* parent)
{
  // Push buttons inside a QDialog are auto-default unless told otherwise, and Return would then
  // press one.
  auto* button = new QPushButton(text, parent);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

} // namespace

Wizard::Wizard(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
  m_stack = new QStackedWidget(this);
  m_back = plainButton(tr("< Back"), this);
  m_next = plainButton(tr("Next >"), this);
  m_finish = plainButton(tr("Finish"), this);
  m_cancel = plainButton(tr("Cancel"), this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_back);
  buttons->addWidget(m_next);
  buttons->addWidget(m_finish);
  buttons->addWidget(m_cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_stack, 1);
  layout->addLayout(buttons);

  connect(m_back, &QPushButton::clicked, this, &Wizard::goBack);
  connect(m_next, &QPushButton::clicked, this, &Wizard::goNext);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  // With no pages the index is -1, which disables Back, Next and Finish.
  updateButtons();
}

Wizard::~Wizard() = default;

void Wizard::addPage(WizardPage* page)
{
  m_pages.append(page);
  // The stack makes its first widget current by itself, so no pageShown is emitted for it here.
  m_stack->addWidget(page);
  // A page added behind the current one means that the current page is no longer the last, which
  // affects both Next and Finish.
  updateButtons();
}

int Wizard::pageCount() const { return m_pages.size(); }

WizardPage* Wizard::page(int index) const { return m_pages.value(index, nullptr); }

WizardPage* Wizard::currentPage() const { return page(currentIndex()); }

int Wizard::currentIndex() const { return m_stack->currentIndex(); }

void Wizard::pageHasChanged(QWidget* changed)
{
  if (changed != nullptr && changed == currentPage())
    updateNextButton();
}

void Wizard::nextButtonPushed(QWidget*) {}

void Wizard::startOver()
{
  m_finish->setText(tr("Finish"));
  m_cancel->setText(tr("Cancel"));
  if (pageCount() > 0)
    showPageAt(0);
}

// A hide and show to change modality is not a close: only done() makes the
// next show start over.
void Wizard::done(int result)
{
  m_startOverWhenShown = true;
  QDialog::done(result);
}

void Wizard::showEvent(QShowEvent* event)
{
  if (m_startOverWhenShown) {
    m_startOverWhenShown = false;
    startOver();
  }
  QDialog::showEvent(event);
}

void Wizard::goNext()
{
  WizardPage* leaving = currentPage();
  if (leaving == nullptr || !leaving->pageIsFinished() || currentIndex() + 1 >= pageCount())
    return;
  nextButtonPushed(leaving);
  // The index is read again because nextButtonPushed is virtual and may have moved the wizard.
  showPageAt(currentIndex() + 1);
}

void Wizard::goBack()
{
  if (currentIndex() > 0)
    showPageAt(currentIndex() - 1);
}

void Wizard::showPageAt(int index)
{
  m_stack->setCurrentIndex(index);
  // Updated before the signal, so a slot of pageShown can set a button's state and have it stay.
  updateButtons();
  emit pageShown(currentPage());
}

// Finish is set only on page moves: a running job may have disabled it, and
// an edit of some page must not enable it again.
void Wizard::updateButtons()
{
  const int index = currentIndex();
  m_back->setEnabled(index > 0);
  m_finish->setEnabled(index >= 0 && index + 1 == pageCount());
  updateNextButton();
}

void Wizard::updateNextButton()
{
  WizardPage* current = currentPage();
  const bool last = currentIndex() + 1 >= pageCount();
  m_next->setEnabled(current != nullptr && !last && current->pageIsFinished());
}

} // namespace Kalvor
