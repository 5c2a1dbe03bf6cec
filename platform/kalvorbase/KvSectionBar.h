#pragma once
// The 3D view's section bar: which shown cube section it moves, whether that
// section is an inline, a crossline or a time slice, and a slider and spin
// box with the slice's number. The section follows at once; the last section
// shown is the one the bar moves until the user picks another.

#include <QWidget>
#include <vtkSmartPointer.h>

#include <vector>

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace Kalvor {

class KvActorHandling;
class KvSeismicSection;

class KvSectionBar : public QWidget {
  Q_OBJECT
public:
  explicit KvSectionBar(QWidget* parent = nullptr);
  ~KvSectionBar() override;

  // The section the bar moves; null while no cube section is shown.
  KvSeismicSection* section() const;
  void setSection(KvSeismicSection* section);

  // Moves the section by steps of its slice grid; false at the cube's end.
  bool step(int steps);
  // Shows the slice of that type and number; false (nothing changed) when it is off the cube.
  bool moveTo(int sliceType, int number);

  QComboBox* sectionChooser() const { return m_sections; }
  QComboBox* typeChooser() const { return m_type; }
  QSlider* slider() const { return m_slider; }
  QSpinBox* numberBox() const { return m_number; }
  QLabel* label() const { return m_label; }

signals:
  // The shown slice changed; the view renders.
  void sectionMoved();

public slots:
  // Follows the collections of the handling: new sections, removed ones.
  void refresh(KvActorHandling* handling);

private:
  void syncControls();
  void sliderMoved(int index);
  void numberChanged(int number);
  void typeChosen(int index);
  void sectionChosen(int index);

  vtkSmartPointer<KvSeismicSection> m_section;
  // The sections seen at the last refresh, to tell a new one (compared only, never used).
  std::vector<const void*> m_known;
  QComboBox* m_sections = nullptr;
  QComboBox* m_type = nullptr;
  QSlider* m_slider = nullptr;
  QSpinBox* m_number = nullptr;
  QLabel* m_label = nullptr;
  bool m_syncing = false;
};

} // namespace Kalvor
