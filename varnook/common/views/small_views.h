#pragma once
// Small views many pages share: a tap target with the matching cursor and a copy icon.
#include <QWidget>
#include <functional>

namespace platform {
class Clipboard;
}

namespace varnook {

// Wraps `child`: a press released inside runs `onTap`; the click cursor shows only with one.
class ClickableWidget : public QWidget {
 public:
  ClickableWidget(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr);
  bool isTappable() const { return static_cast<bool>(onTap_); }

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  std::function<void()> onTap_;
  bool pressed_ = false;
};

// A flat layer with 4-pixel corners around `child`. Raised, it lifts the child with a soft
// shadow in the elevation shadow colour; flat (every current use), no shadow shows.
class OsShadow : public QWidget {
 public:
  OsShadow(QWidget* child, bool raised = false, QWidget* parent = nullptr);
  bool isRaised() const { return raised_; }

 private:
  bool raised_;
};

// The copy glyph: a press writes what `valueGetter` gives to the clipboard, without a word.
// `clipboard` is the system clipboard when null.
QWidget* makeCopyIconButton(std::function<QString()> valueGetter, QWidget* parent = nullptr,
                            platform::Clipboard* clipboard = nullptr);

}  // namespace varnook
