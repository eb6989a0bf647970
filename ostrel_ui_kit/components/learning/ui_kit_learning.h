#pragma once
// Learning views of the mobile-style kit: one module's items as a column of lesson cards, and
// the page that explains the proficiency tiers and celebrates the top one.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ostrel_ui_kit/components/work_cards/ui_kit_proficiency.h"

namespace ostrel_ui_kit {

class UIKitConfetti;
class UIKitLessonCard;
class UIKitProficiencyCard;
class UIKitButtonTypeIcon;

// One learning item as the lesson list reads it.
struct MyContent {
  QString title;
  QString description;
  QString duration;
  QString tag;
  bool hasTrailing = false;  // a trailing view marks the item completed
  std::function<void()> action;
  bool locked = false;
};

// The lesson card settings of an item: a locked item has no action; a completed one is full.
struct UIKitLessonCardSettings {
  bool hasAction;
  bool completed;
  double progress;
};
UIKitLessonCardSettings myLearningCardSettings(const MyContent& item);

class MyLearningCardBuilder : public QWidget {
  Q_OBJECT
 public:
  MyLearningCardBuilder(std::vector<MyContent> items, QRgb accentColor = 0xFFFF5C00, QWidget* parent = nullptr);
  const std::vector<UIKitLessonCard*>& cards() const { return cards_; }

 private:
  std::vector<UIKitLessonCard*> cards_;
};

// The highlighted card's position: the index of the first tier identical to each one.
std::vector<bool> uiKitProficiencyHighlights(const std::vector<std::shared_ptr<const Proficiency>>& tiers,
                                             int achievedIndex);

class UIKitProficiencyPage : public QWidget {
  Q_OBJECT
 public:
  UIKitProficiencyPage(QString title, QString description, std::vector<std::shared_ptr<const Proficiency>> tiers,
                       int achievedIndex, QWidget* parent = nullptr);
  const std::vector<UIKitProficiencyCard*>& cards() const { return cards_; }
  UIKitConfetti* confetti() const { return confetti_; }
  UIKitButtonTypeIcon* backButton() const { return back_; }

 Q_SIGNALS:
  // The back button was pressed; the page's route (when it has one) is closed as well.
  void closeRequested();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<UIKitProficiencyCard*> cards_;
  UIKitConfetti* confetti_ = nullptr;
  UIKitButtonTypeIcon* back_ = nullptr;
};

}  // namespace ostrel_ui_kit
