#pragma once
// Modal dialogs: showOsDialog puts content into a modal box over the window behind a dimming
// barrier; OsConfirmDialog and OsAlertDialog are the two bodies built on it.
#include <QPointer>
#include <QRgb>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

class QPlainTextEdit;

namespace ostrel_ui_kit {

class UIKitPushButton;

enum class OsFeedbackVariant { error, warning, success, info };
QRgb osFeedbackColor(OsFeedbackVariant variant);
UIKitIcon osFeedbackIcon(OsFeedbackVariant variant);

enum class OsDialogSize { sm, md, lg, xl };
// Width of the size class; none for xl (80 % of the window).
std::optional<double> osDialogWidth(OsDialogSize size);

// One open dialog: barrier plus box, the topmost layer of its window while open.
class OsDialogRoute : public QWidget {
  Q_OBJECT
 public:
  using Closed = std::function<void(std::optional<QVariant>)>;
  OsDialogRoute(QWidget* window, OsDialogSize size, std::optional<double> height, bool barrierDismissible,
                Closed onClosed);
  void setContent(QWidget* content);
  QWidget* box() const { return box_; }
  QWidget* content() const { return content_; }
  // Closes the dialog once; later calls do nothing.
  void pop(std::optional<QVariant> result = std::nullopt);
  bool isClosed() const { return closed_; }
  static OsDialogRoute* of(const QWidget* widget);
  QRect boxGeometry() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;

 private:
  void relayout();
  OsDialogSize size_;
  std::optional<double> height_;
  bool barrierDismissible_;
  Closed onClosed_;
  QWidget* box_ = nullptr;
  QPointer<QWidget> content_;
  bool closed_ = false;
};

// Opens a dialog over `context`'s window. `onClosed` gets the value the dialog closed with,
// or nothing (barrier, plain pop). Returns the route, or null when there is no window.
OsDialogRoute* showOsDialog(QWidget* context, const std::function<QWidget*(OsDialogRoute*)>& builder,
                            OsDialogSize size = OsDialogSize::md, std::optional<double> height = std::nullopt,
                            bool barrierDismissible = true, OsDialogRoute::Closed onClosed = nullptr);

class OsConfirmDialog : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString title;
    QString message;
    QWidget* content = nullptr;
    QString confirmLabel;
    QString cancelLabel;
    std::function<void(std::optional<QString>)> onConfirm;
    bool allowComment = false;
    bool commentRequired = false;
    std::optional<QString> commentHint;
    bool destructive = false;
    std::optional<double> confirmWidth;
    std::function<bool()> canAct;
  };
  explicit OsConfirmDialog(Config config, QWidget* parent = nullptr);
  bool canSubmit() const { return canSubmit_; }
  bool isClosing() const { return closing_; }
  UIKitPushButton* confirmButton() const { return confirm_; }
  UIKitPushButton* cancelButton() const { return cancel_; }
  QPlainTextEdit* commentField() const { return comment_; }
  // What the buttons do (also reachable for keyboard and tests).
  void confirm();
  void cancel();

 private:
  bool mayAct() const;
  void rebuildConfirm();
  Config config_;
  QPlainTextEdit* comment_ = nullptr;
  UIKitPushButton* confirm_ = nullptr;
  UIKitPushButton* cancel_ = nullptr;
  bool canSubmit_ = true;
  bool closing_ = false;
};

class OsAlertDialog : public QWidget {
  Q_OBJECT
 public:
  OsAlertDialog(const QString& title, const QString& message, const std::vector<QWidget*>& actions,
                std::optional<UIKitIcon> icon = std::nullopt, std::optional<OsFeedbackVariant> variant = std::nullopt,
                QWidget* parent = nullptr);
  // The head icon and its colour, when one applies.
  std::optional<UIKitIcon> shownIcon() const { return shownIcon_; }
  QRgb iconColor() const { return iconColor_; }

 private:
  std::optional<UIKitIcon> shownIcon_;
  QRgb iconColor_ = 0xFFD93636;
};

}  // namespace ostrel_ui_kit
