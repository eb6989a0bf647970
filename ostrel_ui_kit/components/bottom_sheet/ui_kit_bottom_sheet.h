#pragma once
// The body of a modal bottom sheet: a card with a title row and a close button above scrolling
// content.
#include <QWidget>
#include <optional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

class QScrollArea;

namespace ostrel_ui_kit {

class UIKitButtonTypeIcon;

struct UIKitBottomSheetTitle {
  std::optional<UIKitIcon> icon;
  QString title;
};

class UIKitBottomSheet : public QWidget {
  Q_OBJECT
 public:
  UIKitBottomSheet(UIKitBottomSheetTitle title, QWidget* content, QWidget* parent = nullptr);
  QScrollArea* scrollArea() const { return scroll_; }
  UIKitButtonTypeIcon* closeButton() const { return close_; }
  QWidget* leadingSlot() const { return leading_; }
  double titleFontSize() const;

 Q_SIGNALS:
  // The close button was pressed; the sheet's route (when it has one) is closed as well.
  void closeRequested();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  UIKitBottomSheetTitle title_;
  QScrollArea* scroll_ = nullptr;
  UIKitButtonTypeIcon* close_ = nullptr;
  QWidget* leading_ = nullptr;
  QWidget* titleLine_ = nullptr;
};

}  // namespace ostrel_ui_kit
