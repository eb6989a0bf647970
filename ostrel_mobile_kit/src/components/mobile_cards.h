#pragma once
// The rounded card of the mobile kit, and the card that says something failed and offers one
// action.
#include <QMargins>
#include <QWidget>
#include <functional>

class QLabel;

namespace ostrel_mobile_kit {

class SecondaryButton;

class MobileCard : public QWidget {
  Q_OBJECT
 public:
  MobileCard(QWidget* child, QMargins padding = {16, 16, 16, 16}, double radius = 32, QWidget* parent = nullptr);
  QRgb fillColor() const;
  double radius() const { return radius_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double radius_;
};

class MobileRecoveryCard : public QWidget {
  Q_OBJECT
 public:
  MobileRecoveryCard(const QString& message, const QString& actionLabel, std::function<void()> onAction,
                     bool separateSemantics = true, QWidget* parent = nullptr);
  QLabel* messageLabel() const { return message_; }
  SecondaryButton* button() const { return button_; }

 protected:
  void showEvent(QShowEvent*) override;

 private:
  QLabel* message_ = nullptr;
  SecondaryButton* button_ = nullptr;
};

}  // namespace ostrel_mobile_kit
