#pragma once
// The card of one sequence on the kanban board: short id, name, dataset link and, on review
// boards, a review-state marker; a block of lines (comfortable) or a single row (compact).
#include <QRgb>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

#include "ostrel_common/kanban/kanban_columns.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {
class OsColorTransition;
class OsTextLine;
class UIKitIconButton;
}  // namespace ostrel_ui_kit

namespace ostrel_common {

// "seq_" and the first six characters of the uid without dashes.
QString kanbanShortUid(const QUuid& uid);
// The review-state marker colour of a status, and the chip's text colour on it.
std::optional<QRgb> kanbanReviewStateColor(const std::string& statusId, const QWidget* context);
QRgb kanbanOnReviewStateColor(const std::string& statusId);
// Runs a tap handler from its own copy: the handler may delete the view that holds it.
void kanbanRunTap(std::function<void()> tap);

// A text link that underlines itself under the pointer, with a tooltip.
class HoverUnderlineText : public QWidget {
 public:
  HoverUnderlineText(QString text, std::function<void()> onTap, QString tooltip, ostrel_ui_kit::OsTextStyle style,
                     QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  bool hovered() const { return hovered_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  QString text_;
  std::function<void()> onTap_;
  ostrel_ui_kit::OsTextStyle style_;
  bool hovered_ = false;
};

class KanbanCardView : public QWidget {
 public:
  struct SubTitle {
    QString text;
    QString tooltip = QStringLiteral("Go to dataset");
    std::function<void()> onTap;
  };
  struct Config {
    QString title;
    SubTitle subTitle;
    std::function<void()> onTap;
    QUuid uid;
    SequenceStatus status;
    double width = 232;
    KanbanDensity density = KanbanDensity::comfortable;
    bool showReviewState = false;
    std::optional<QString> approvalText;
  };

  explicit KanbanCardView(Config config, QWidget* parent = nullptr);
  const Config& config() const { return config_; }
  bool hovered() const { return hovered_; }
  bool focused() const { return focused_; }
  // The parts, for the board and its tests (none where the density has no such part).
  ostrel_ui_kit::UIKitIconButton* copyButton() const { return copyButton_; }
  HoverUnderlineText* datasetLink() const { return link_; }
  QWidget* reviewMarker() const { return marker_; }
  ostrel_ui_kit::OsTextLine* compactDetail() const { return detail_; }
  QRgb backgroundColor() const;
  QRgb borderColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  void buildComfortable();
  void buildCompact();
  void makeCopyButton();
  void applyColors();
  void setHovered(bool hovered);
  Config config_;
  bool hovered_ = false;
  bool focused_ = false;
  ostrel_ui_kit::OsColorTransition* look_ = nullptr;
  ostrel_ui_kit::OsTextLine* id_ = nullptr;
  ostrel_ui_kit::OsTextLine* title_ = nullptr;
  ostrel_ui_kit::OsTextLine* approval_ = nullptr;
  ostrel_ui_kit::OsTextLine* detail_ = nullptr;
  ostrel_ui_kit::UIKitIconButton* copyButton_ = nullptr;
  QWidget* copySlot_ = nullptr;  // the button with its 4-pixel gaps
  HoverUnderlineText* link_ = nullptr;
  QWidget* marker_ = nullptr;
};

}  // namespace ostrel_common
