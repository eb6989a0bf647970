#pragma once
// The pill-shaped one-line search input: magnifying glass at the start, a clear button while
// there is text, one callback with the search text (on Return and clear, or on every change).
#include <QPointer>
#include <QRgb>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QLineEdit;

namespace ostrel_ui_kit {

class OsIconView;

class SearchTextField : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString text;
    std::function<void(const QString&)> onChanged;
    double iconSize = 16;
    double height = 36;
    bool growWithTextScale = false;
    std::optional<QString> hintText;
    std::optional<OsTextStyle> hintStyle, textStyle;
    std::optional<QRgb> iconColor, fillColor;
    bool liveSearch = false;
  };
  explicit SearchTextField(Config config, QWidget* parent = nullptr);

  // The owner rebuilt the field with a new text: copied in when it differs (a change event).
  void setText(const QString& text);
  QLineEdit* input() const { return input_; }
  QWidget* clearButton() const { return clear_; }
  bool hasText() const { return hasText_; }
  QRgb searchIconColor() const;
  QString hint() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;

 private:
  void onTextChanged(const QString& text);
  void deliver(const QString& text);
  Config config_;
  QLineEdit* input_ = nullptr;
  OsIconView* icon_ = nullptr;
  QWidget* clear_ = nullptr;
  bool hasText_ = false;
};

// Shows a floating view beside an anchor while the pointer rests on either, keeps it for a
// short delay after the pointer leaves, and can be pinned open by its owner.
class UIKitPopup : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QWidget* child = nullptr;  // the anchor, taken over
    std::function<QWidget*()> popup;
    QPoint offset;
    int hideDelayMs = 200;
    std::function<bool()> isPinned;
  };
  explicit UIKitPopup(Config config, QWidget* parent = nullptr);
  ~UIKitPopup() override;
  // The owner's rebuild: new popup content and pin; acted on after the current frame.
  void rebuild(std::function<QWidget*()> popup, std::function<bool()> isPinned);
  bool isShowing() const { return entry_ != nullptr; }
  QWidget* entry() const { return entry_; }

 protected:
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;

 private:
  bool pinned() const;
  void show_();
  void remove();
  void onEnter();
  void onExit();
  void refreshEntry();
  Config config_;
  QPointer<QWidget> entry_;
  bool hovered_ = false;
  QTimer hideTimer_;
};

}  // namespace ostrel_ui_kit
