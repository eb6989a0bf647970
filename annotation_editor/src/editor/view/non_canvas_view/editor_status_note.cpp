#include "annotation_editor/src/editor/view/non_canvas_view/editor_status_note.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "annotation_editor/src/editor/theme/editor_colors.h"
#include "annotation_editor/src/editor/widgets/text_action_button.h"
#include "annotation_editor/src/editor/widgets/wrap_row.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace annotation_editor {
namespace {

QString css(const ostrel_ui_kit::OsTextStyle& style, double opacity = 1.0) {
  const QFont font = style.toFont();
  return QStringLiteral("font-family:'%1'; font-size:%2px; font-weight:%3; color:rgba(255,255,255,%4);")
      .arg(font.family())
      .arg(font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF())
      .arg(font.weight())
      .arg(opacity);
}

}  // namespace

EditorStatusNote::EditorStatusNote(const StatusNotePresentation& presentation, const AnnotationEditorTheme& theme,
                                   std::function<void(const Value<ToolAction>&)> onAction, QWidget* parent)
    : QWidget(parent), fill_(theme.actionButtonsTheme().backgroundColor) {
  using ostrel_ui_kit::UIKitTheme;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 4, 8, 4);
  column->setSpacing(0);
  QString html = QStringLiteral("<span style=\"%1\">%2</span>")
                     .arg(css(UIKitTheme::osBodySmall_w600()), QString::fromStdString(presentation.title()).toHtmlEscaped());
  if (!presentation.message().empty()) {
    html += QStringLiteral("<span style=\"%1\"> · </span><span style=\"%2\">%3</span>")
                .arg(css(UIKitTheme::osBodySmall(), 0.72), css(UIKitTheme::osBodySmall()),
                     QString::fromStdString(presentation.message()).toHtmlEscaped());
  }
  headline_ = new QLabel(html);
  headline_->setTextFormat(Qt::RichText);
  column->addWidget(headline_);
  QStringList spoken{QString::fromStdString(presentation.title())};
  if (!presentation.message().empty()) spoken << QString::fromStdString(presentation.message());
  if (presentation.notice()) {
    column->addSpacing(4);
    notice_ = new QLabel(QString::fromStdString(*presentation.notice()));
    notice_->setFont(UIKitTheme::osBodySmall().toFont());
    notice_->setStyleSheet(QStringLiteral("color: white;"));
    notice_->setWordWrap(true);
    column->addWidget(notice_);
    spoken << QString::fromStdString(*presentation.notice());
  }
  if (!presentation.actions().empty()) {
    column->addSpacing(4);
    std::vector<QWidget*> buttons;
    for (const auto& action : presentation.actions()) {
      auto pressed = action.action;
      auto* button = new TextActionButton([onAction, pressed] { if (onAction) onAction(pressed); },
                                          theme.actionButtonsTheme(), QString::fromStdString(action.label),
                                          std::nullopt, std::nullopt, theme.touchFeedback());
      buttons_.push_back(button);
      buttons.push_back(button);
    }
    column->addWidget(new WrapRow(buttons, 8, 4));
  }
  // Read out as one live region.
  setAccessibleName(spoken.join(QStringLiteral(". ")));
  setContentsMargins(4, 0, 4, 0);
}

QString EditorStatusNote::headline() const { return headline_->text(); }

void EditorStatusNote::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(fill_));
  p.drawRoundedRect(contentsRect(), 4, 4);
}

}  // namespace annotation_editor
