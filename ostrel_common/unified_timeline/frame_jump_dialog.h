#pragma once
// Jump to a typed frame number: the host decides which numbers are acceptable and what a jump
// does; the dialog asks for a number, checks it with the host and hands it back.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <optional>

namespace ostrel_common {

struct TimelineFrameJumpConfig {
  std::function<void(std::int64_t)> onJumpToFrame;
  // Nothing: the number is accepted; otherwise the text to show.
  std::function<std::optional<QString>(std::int64_t)> validateFrameNumber;
};

class FrameJumpDialog : public QDialog {
  Q_OBJECT
 public:
  FrameJumpDialog(const QString& initialText, std::function<std::optional<QString>(std::int64_t)> validate,
                  QWidget* parent = nullptr);
  QLineEdit* field() const { return field_; }
  std::optional<QString> errorText() const { return error_->isHidden() ? std::nullopt : std::optional(error_->text()); }
  std::optional<std::int64_t> acceptedNumber() const { return accepted_; }
  void submit();

 private:
  std::function<std::optional<QString>(std::int64_t)> validate_;
  QLineEdit* field_ = nullptr;
  QLabel* error_ = nullptr;
  std::optional<std::int64_t> accepted_;
};

// Opens at most one dialog at a time for a host; the activation signal and the "#" label call
// open().
class FrameJumpLauncher {
 public:
  explicit FrameJumpLauncher(TimelineFrameJumpConfig config) : config_(std::move(config)) {}
  // `initialText`: the current frame's number, or empty when there is none.
  void open(QWidget* parent, const QString& initialText);
  bool isOpen() const { return open_; }
  FrameJumpDialog* dialog() const { return dialog_; }

 private:
  TimelineFrameJumpConfig config_;
  bool open_ = false;
  QPointer<FrameJumpDialog> dialog_;
};

}  // namespace ostrel_common
