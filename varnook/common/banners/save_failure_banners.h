#pragma once
// Banners that report a failed save inside a form or panel: the sequence outcome form's and the
// line review panel's. Their hosts build them from their own state.
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace varnook {

enum class SequenceOutcomeSaveFailure { validation, permission, other };

// The headline for the failure and at most the first six detail texts under it.
class SequenceOutcomeFormBanner : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxDetails = 6;
  SequenceOutcomeFormBanner(SequenceOutcomeSaveFailure failure, const QStringList& details, QWidget* parent = nullptr);
  QString headline() const;
  QStringList shownDetails() const;

 protected:
  void paintEvent(QPaintEvent*) override;
};

struct ReviewPanelBannerAction {
  QString key;
  QString label;
  std::function<void()> onPressed;
};

// A line of text in a colour, optionally with a compact button after it.
class ReviewPanelBanner : public QWidget {
  Q_OBJECT
 public:
  ReviewPanelBanner(const QString& text, QRgb color, std::optional<ReviewPanelBannerAction> action = std::nullopt,
                    QWidget* parent = nullptr);
  QString text() const;
  QWidget* actionButton() const { return action_; }

 private:
  QWidget* action_ = nullptr;
};

// The line review panel's two uses: a failed save with a retry, and a reload after the pieces
// changed.
ReviewPanelBanner* lineReviewSaveFailedBanner(std::function<void()> retry, QWidget* parent = nullptr);
ReviewPanelBanner* lineReviewReloadedBanner(QWidget* parent = nullptr);

}  // namespace varnook
