#include "annotation_editor/src/editor/widgets/board_components/handle_actions_board_component.h"

#include <QPainter>
#include <cmath>
#include <stdexcept>

#include "board/src/board/components/painter_based_board_component.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace annotation_editor {

namespace {
const std::vector<Value<HandleAction>>& noActions() {
  static const std::vector<Value<HandleAction>> none;
  return none;
}
// The badge that marks a branch deletion.
const QColor kDeleteBranchBadge = QColor::fromRgba(0xFFBC2929);
// Each button is padded by this much on its right side.
constexpr double kButtonRightPadding = 4;
}  // namespace

IconButtonPresentation DefaultHandleActionToPresentationMapper::getPresentation(
    const Value<HandleAction>& action) const {
  IconButtonFields fields;
  if (action.as<MoveHandleAction>()) {
    fields.icon = moveIcon_;
    fields.tooltipInfo = EditorLayoutElementTooltipInfo{"Move"};
  } else if (action.as<DeleteHandleAction>()) {
    fields.icon = deleteIcon_;
    fields.tooltipInfo = EditorLayoutElementTooltipInfo{"Delete"};
  } else if (action.as<AddMoreVerticesToPolylineWithNoBranchesHandleAction>()) {
    fields.icon = 0x002B;
    fields.tooltipInfo = EditorLayoutElementTooltipInfo{"Add more vertices"};
  } else if (action.as<DeleteBranchHandleAction>()) {
    fields.icon = 0xF126;
    fields.overlayIconInfo = OverlayIconInfo{0xF715, kDeleteBranchBadge};
    fields.tooltipInfo = EditorLayoutElementTooltipInfo{"Delete branch"};
  } else {
    throw std::invalid_argument("Handle action not supported: " + (action ? action->describe() : std::string("null")));
  }
  return IconButtonPresentation(fields);
}

HandleActionsBoardComponent::HandleActionsBoardComponent(const AnnotationEditorTheme& theme, Value<Handle> handle,
                                                         DefaultHandleActionToPresentationMapper presentationMapper,
                                                         QPointF position)
    : buttons_(theme.actionButtonsTheme()),
      handle_(std::move(handle)),
      presentationMapper_(presentationMapper),
      position_(position) {
  if (actions().empty()) {
    ostrel_telemetry::debugThrowOrCaptureMessage("Handle must have actions. Handle: " +
                                                  (handle_ ? handle_->describe() : std::string("null")));
  }
}

const std::vector<Value<HandleAction>>& HandleActionsBoardComponent::actions() const {
  const auto* withActions = handle_.as<DefaultHandle>();
  return withActions ? withActions->actions() : noActions();
}

QPointF HandleActionsBoardComponent::buttonOffset(int index, int count) {
  const double step = std::min(360.0 / count, kLargestStepDegrees);
  const double radians = (kStartDegrees + index * step) * M_PI / 180.0;
  return {kRadius * std::cos(radians), kRadius * std::sin(radians)};
}

QRectF HandleActionsBoardComponent::buttonRect(int index, const board::BoardTransformation& t) const {
  const double s = t.canvasScale();
  const double side = buttons_.buttonSize;
  // The padded child is centred on its place, so the button sits half the padding to the left.
  const QPointF centre = buttonOffset(index, static_cast<int>(actions().size())) - QPointF(kButtonRightPadding / 2, 0);
  const QPointF boardCentre = position_ + centre / s;
  return QRectF(boardCentre.x() - side / 2 / s, boardCentre.y() - side / 2 / s, side / s, side / s);
}

int HandleActionsBoardComponent::buttonAt(QPointF boardPoint, const board::BoardTransformation& t) const {
  const double half = kMenuSide / 2 / t.canvasScale();
  const QRectF menu(position_.x() - half, position_.y() - half, 2 * half, 2 * half);
  if (!board::rectContains(menu, boardPoint)) return -1;
  for (int i = 0; i < static_cast<int>(actions().size()); ++i) {
    const QRectF r = buttonRect(i, t);
    const QPointF d = boardPoint - r.center();
    if (std::hypot(d.x(), d.y()) <= r.width() / 2) return i;
  }
  return -1;
}

void HandleActionsBoardComponent::paint(QPainter& painter, const board::BoardPaintContext& context) const {
  const auto& t = *context.transformation;
  const double half = kMenuSide / 2 / t.canvasScale();
  painter.setClipRect(QRectF(position_.x() - half, position_.y() - half, 2 * half, 2 * half), Qt::IntersectClip);
  for (int i = 0; i < static_cast<int>(actions().size()); ++i) {
    const QRectF r = buttonRect(i, t);
    const auto presentation = presentationMapper_.getPresentation(actions()[i]);
    const auto& fields = presentation.fields();
    painter.setPen(Qt::NoPen);
    const QColor background = fields.backgroundColor.value_or(QColor::fromRgba(buttons_.backgroundColor));
    painter.setBrush(background);
    painter.drawEllipse(r);
    const QRectF iconRect = r.adjusted(r.width() * 0.27, r.height() * 0.27, -r.width() * 0.27, -r.height() * 0.27);
    ostrel_ui_kit::paintUIKitIcon(painter, iconRect,
                                  ostrel_ui_kit::UIKitIcon::fromCodePoint(fields.icon, ostrel_ui_kit::UIKitIconFamily::light),
                                  fields.iconColor ? fields.iconColor->rgba() : buttons_.iconColorFor(background.rgba()));
    if (fields.overlayIconInfo) {
      ostrel_ui_kit::paintUIKitIcon(
          painter, iconRect,
          ostrel_ui_kit::UIKitIcon::fromCodePoint(fields.overlayIconInfo->icon, ostrel_ui_kit::UIKitIconFamily::solid),
          fields.overlayIconInfo->color.rgba());
    }
  }
}

std::optional<QString> HandleActionsBoardComponent::tooltipAt(QPointF boardPoint,
                                                              const board::BoardTransformation& t) const {
  const int index = buttonAt(boardPoint, t);
  if (index < 0) return std::nullopt;
  const auto presentation = presentationMapper_.getPresentation(actions()[static_cast<std::size_t>(index)]);
  if (!presentation.fields().tooltipInfo) return std::nullopt;
  return QString::fromStdString(presentation.fields().tooltipInfo->tooltipMessage);
}

void HandleActionsBoardComponent::onTap(const board::BoardInputContext& context) const {
  if (!context.transformation) return;
  const int index = buttonAt(context.pointerBoardPosition, *context.transformation);
  if (index < 0) return;
  if (auto* editor = editorFrom(context)) editor->onHandleActionSelected(handle_, actions()[static_cast<std::size_t>(index)]);
}

}  // namespace annotation_editor
