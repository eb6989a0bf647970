#pragma once
// Feedback in the colours of OsFeedbackVariant: the full-width banner and the snackbar.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "ostrel_ui_kit/components/dialogs/os_dialog.h"

class QLabel;
class QTimer;

namespace ostrel_ui_kit {

struct OsBannerAction {
  QString label;
  std::function<void()> onPressed;
};

class OsBanner : public QWidget {
  Q_OBJECT
 public:
  OsBanner(const QString& message, OsFeedbackVariant variant, bool dismissible = false,
           std::optional<OsBannerAction> action = std::nullopt, std::optional<UIKitIcon> icon = std::nullopt,
           QWidget* parent = nullptr);
  bool isDismissed() const { return dismissed_; }
  QRgb backgroundColor() const { return osFeedbackColor(variant_); }
  QWidget* actionButton() const { return action_; }
  QWidget* closeButton() const { return close_; }
  UIKitIcon shownIcon() const { return icon_; }
  void dismiss();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  OsFeedbackVariant variant_;
  UIKitIcon icon_;
  bool dismissed_ = false;
  QWidget* action_ = nullptr;
  QWidget* close_ = nullptr;
};

// The window-level host that shows one snackbar at a time, floating above the bottom edge.
class OsSnackbarHost : public QWidget {
  Q_OBJECT
 public:
  static OsSnackbarHost* install(QWidget* window);
  static OsSnackbarHost* of(const QWidget* widget);
  void showSnackbar(QWidget* snackbar, std::optional<int> durationMs);
  void hideCurrent();
  QWidget* current() const { return current_; }

 protected:
  bool eventFilter(QObject*, QEvent*) override;

 private:
  explicit OsSnackbarHost(QWidget* window);
  void place();
  QPointer<QWidget> current_;
  QTimer* timer_ = nullptr;
};

// Shows a snackbar through `messenger`, else the host of `context`'s window; without a host it
// shows nothing. With an action label it stays until acted on or replaced.
void showOsSnackbar(QWidget* context, const QString& message, OsFeedbackVariant variant = OsFeedbackVariant::info,
                    std::optional<QString> actionLabel = std::nullopt, std::function<void()> onAction = nullptr,
                    std::optional<int> durationMs = std::nullopt, OsSnackbarHost* messenger = nullptr);

}  // namespace ostrel_ui_kit
