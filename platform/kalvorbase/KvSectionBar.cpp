/*
 * Keeps a row of widgets and one shown seismic section in step. A change in the slider, spin box
 * or type list becomes a slice number on the section's grid and goes through moveTo(), which has
 * the section show it, writes the section's state back into the widgets with syncControls() and
 * emits sectionMoved(). refresh() rebuilds the section list from the actor handling and decides
 * which section the bar holds. While the bar itself sets the widgets, m_syncing is true, so those
 * changes do not come back as moves.
 */
#include "KvSectionBar.h"

#include "KvActorHandling.h"
#include "KvSeismicSection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

namespace Kalvor {

namespace {

// Indexed by the position in the type list, so the order must match the items added to m_type.
const int SliceTypes[] = {KvPropCollection::InlineSlice, KvPropCollection::CrosslineSlice, KvPropCollection::TimeSlice};

QString sectionName(KvSeismicSection* section)
{
  return QStringLiteral("%1: %2").arg(section->objectName(), section->sliceText());
}

} // namespace

KvSectionBar::KvSectionBar(QWidget* parent)
    : QWidget(parent),
      m_sections(new QComboBox(this)),
      m_type(new QComboBox(this)),
      m_slider(new QSlider(Qt::Horizontal, this)),
      m_number(new QSpinBox(this)),
      m_label(new QLabel(this))
{
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Room for a cube's name and its slice, so the choice is not cut, while
  // the whole bar still fits beside the project tree on a 1280 px screen.
  m_sections->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_sections->setMinimumContentsLength(10);
  m_sections->setToolTip(tr("The shown section the bar moves"));
  m_type->addItems({tr("Inline"), tr("Crossline"), tr("Time slice")});
  m_type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  m_slider->setToolTip(tr("Moves the section; arrow keys step one line"));
  m_slider->setMinimumWidth(50);
  // Typing 120 gives one change when the edit ends, not moves to 1, 12 and 120.
  m_number->setKeyboardTracking(false);
  m_number->setMinimumWidth(64);
  layout->addWidget(new QLabel(tr("Section:"), this));
  layout->addWidget(m_sections);
  layout->addWidget(m_type);
  layout->addWidget(m_slider, 1);
  layout->addWidget(m_number);
  layout->addWidget(m_label);
  connect(m_slider, &QSlider::valueChanged, this, &KvSectionBar::sliderMoved);
  connect(m_number, QOverload<int>::of(&QSpinBox::valueChanged), this, &KvSectionBar::numberChanged);
  // activated comes only from a user's choice, so the setCurrentIndex() calls in syncControls()
  // and refresh() do not reach these slots.
  connect(m_type, QOverload<int>::of(&QComboBox::activated), this, &KvSectionBar::typeChosen);
  connect(m_sections, QOverload<int>::of(&QComboBox::activated), this, &KvSectionBar::sectionChosen);
  syncControls();
}

KvSectionBar::~KvSectionBar() = default;

void KvSectionBar::setSection(KvSeismicSection* section)
{
  m_section = section;
  syncControls();
}

void KvSectionBar::refresh(KvActorHandling* handling)
{
  std::vector<KvSeismicSection*> sections;
  bool current = false;
  KvSeismicSection* added = nullptr;
  if (handling)
    for (const auto& collection : handling->PropCollections())
      if (auto* section = KvSeismicSection::SafeDownCast(collection)) {
        sections.push_back(section);
        current = current || section == m_section;
        // A section not seen at the last refresh counts as new; of several new ones the last found
        // wins.
        if (std::find(m_known.begin(), m_known.end(), static_cast<const void*>(section)) == m_known.end())
          added = section;
      }
  m_known.assign(sections.begin(), sections.end());
  // A new section takes over the bar even while the old one is still shown. Without a new one, a
  // held section that has gone gives way to the last in the list, or to null.
  if (added)
    m_section = added;
  else if (!current)
    m_section = sections.empty() ? nullptr : sections.back();
  {
    const QSignalBlocker blocker(m_sections);
    m_sections->clear();
    for (KvSeismicSection* section : sections)
      m_sections->addItem(sectionName(section), QVariant::fromValue<void*>(section));
    m_sections->setCurrentIndex(m_sections->findData(QVariant::fromValue<void*>(m_section.GetPointer())));
  }
  syncControls();
}

void KvSectionBar::syncControls()
{
  // setRange() and setValue() emit valueChanged, which would move the section while the controls
  // are only half updated.
  m_syncing = true;
  const bool on = m_section != nullptr;
  for (QWidget* w : {static_cast<QWidget*>(m_sections), static_cast<QWidget*>(m_type),
                     static_cast<QWidget*>(m_slider), static_cast<QWidget*>(m_number)})
    w->setEnabled(on);
  if (on) {
    int range[3];
    m_section->sliceRange(m_section->sliceType(), range);
    // A step of zero or less counts as 1, since the lines below divide by it.
    const int step = range[2] > 0 ? range[2] : 1;
    // Relies on the slice types being consecutive from InlineSlice, in the order of the list.
    m_type->setCurrentIndex(m_section->sliceType() - KvPropCollection::InlineSlice);
    // The slider counts grid steps, not slice numbers: a range of 100 to 200 by 4 gives positions
    // 0 to 25, and slice 120 sits at 5.
    m_slider->setRange(0, (range[1] - range[0]) / step);
    m_slider->setValue((m_section->sliceNumber() - range[0]) / step);
    m_number->setRange(range[0], range[1]);
    m_number->setSingleStep(step);
    m_number->setValue(m_section->sliceNumber());
    m_label->setText(m_section->sliceText());
    const int index = m_sections->findData(QVariant::fromValue<void*>(m_section.GetPointer()));
    if (index >= 0)
      m_sections->setItemText(index, sectionName(m_section));
  } else {
    m_label->setText(tr("No section shown"));
  }
  m_syncing = false;
}

bool KvSectionBar::moveTo(int sliceType, int number)
{
  if (!m_section || !m_section->showSlice(sliceType, number))
    return false;
  syncControls();
  emit sectionMoved();
  return true;
}

bool KvSectionBar::step(int steps)
{
  if (!m_section)
    return false;
  int range[3];
  m_section->sliceRange(m_section->sliceType(), range);
  // Negative steps move back. A target outside the range is refused, not clamped, so the section
  // stays where it is.
  const int number = m_section->sliceNumber() + steps * (range[2] > 0 ? range[2] : 1);
  if (number < range[0] || number > range[1])
    return false;
  return moveTo(m_section->sliceType(), number);
}

void KvSectionBar::sliderMoved(int index)
{
  if (m_syncing || !m_section)
    return;
  int range[3];
  m_section->sliceRange(m_section->sliceType(), range);
  moveTo(m_section->sliceType(), range[0] + index * (range[2] > 0 ? range[2] : 1));
}

void KvSectionBar::numberChanged(int number)
{
  if (m_syncing || !m_section)
    return;
  int range[3];
  m_section->sliceRange(m_section->sliceType(), range);
  // With a range from 100 by 4, the number 110 gives 100 + (10 / 4) * 4 = 108.
  const int step = range[2] > 0 ? range[2] : 1;
  // A number between lines goes to the line below it.
  const int snapped = range[0] + ((number - range[0]) / step) * step;
  // A refused move leaves the typed number in the box, so the controls are set back to the shown
  // slice.
  if (!moveTo(m_section->sliceType(), snapped))
    syncControls();
}

void KvSectionBar::typeChosen(int index)
{
  if (!m_section || index < 0 || index > 2)
    return;
  const int type = SliceTypes[index];
  // Another type starts at the middle of its own range, since the old number means nothing there.
  // If that slice cannot be shown, the list goes back to the current type.
  if (type != m_section->sliceType() && !moveTo(type, m_section->middleSlice(type)))
    syncControls();
}

void KvSectionBar::sectionChosen(int index)
{
  setSection(static_cast<KvSeismicSection*>(m_sections->itemData(index).value<void*>()));
}

KvSeismicSection* KvSectionBar::section() const { return m_section; }

} // namespace Kalvor
