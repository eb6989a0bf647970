#include "annotation_editor/src/editor/view/non_canvas_view/non_canvas_elements_widgets_resolver.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "annotation_editor/src/common/utils/programming_errors.h"
#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/editor/theme/editor_colors.h"
#include "annotation_editor/src/editor/view/non_canvas_view/editor_control_action_scope.h"
#include "annotation_editor/src/editor/view/non_canvas_view/editor_status_note.h"
#include "annotation_editor/src/editor/view/non_canvas_view/editor_view_scope.h"
#include "annotation_editor/src/editor/view/non_canvas_view/grouped_options_selection_widget.h"
#include "annotation_editor/src/editor/view/non_canvas_view/icon_action_button.h"
#include "annotation_editor/src/editor/widgets/text_action_button.h"
#include "annotation_editor/src/undo_redo/editor_undo_redo_cubit.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/bottom_sheet/ui_kit_bottom_sheet.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "ostrel_ui_kit/components/platform_specific/web/modalbox/ui_kit_web_modal_box.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace annotation_editor {
namespace {

using ostrel_ui_kit::UIKitTheme;

QLabel* styledLabel(const QString& text, const ostrel_ui_kit::OsTextStyle& style, QRgb color) {
  auto* label = new QLabel(text);
  label->setFont(style.toFont());
  label->setWordWrap(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
  label->setPalette(palette);
  return label;
}

// A filled, rounded box around one line of text (error and user notes).
class MessageBox : public QWidget {
 public:
  MessageBox(const QString& message, QRgb fill) : fill_(fill) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 4, 12, 4);
    auto* label = styledLabel(message, UIKitTheme::osBodySmall(), editor_colors::kWhite);
    label->setWordWrap(false);
    layout->addWidget(label);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fill_));
    p.drawRoundedRect(rect().adjusted(4, 0, -4, 0), 4, 4);
  }

 private:
  QRgb fill_;
};

// The hourglass box over the veil while the editor or its tool works.
class ActivityBox : public QWidget {
 public:
  explicit ActivityBox(const std::optional<std::string>& message) {
    ostrel_ui_kit::UIKitTheme::setDarkSubtree(this, true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    auto* glyph = new QLabel;
    glyph->setFixedSize(32, 32);
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setPixmap(QPixmap::fromImage(ostrel_ui_kit::renderUIKitIcon(
        ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF254, ostrel_ui_kit::UIKitIconFamily::light), QSize(28, 28),
        editor_colors::kOverlayText)));
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    if (message) {
      column->addWidget(
          styledLabel(QString::fromStdString(*message), UIKitTheme::osBodyExtraSmall(), editor_colors::kOverlayText));
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor::fromRgba(editor_colors::kOverlayBox));
    p.setBrush(QColor::fromRgba(editor_colors::kOverlayBox));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }
};

// Runs the callback; a failure is printed with its trace and stops there, so that it never
// unwinds through the event loop. The button stays as it was.
std::function<void()> wrapped(std::function<void()> callback) {
  if (!callback) return {};
  return [callback = std::move(callback)] {
    try {
      callback();
    } catch (...) {
      ostrel_telemetry::debugPrintException(std::current_exception());
    }
  };
}

// Acts on the editor while it still exists.
template <typename Action>
std::function<void()> onEditor(EditorCubit* editor, Action action) {
  if (!editor) return {};
  return [editor, alive = editor->aliveToken(), action = std::move(action)] {
    if (alive) action(*editor);
  };
}

QWidget* buildIconButton(const AnnotationEditorTheme& theme, std::function<void()> callback,
                         const IconButtonPresentation& p) {
  const auto& f = p.fields();
  IconActionButtonConfig config;
  config.icon = f.icon;
  if (f.text) config.label = QString::fromStdString(*f.text);
  config.overlayIconInfo = f.overlayIconInfo;
  config.touchFeedback = theme.touchFeedback();
  if (f.enabled) {
    config.onPressed = std::move(callback);
    if (f.iconColor) config.iconColor = f.iconColor->rgba();
    if (f.backgroundColor) config.backgroundColor = f.backgroundColor->rgba();
    config.tooltipInfo = f.tooltipInfo;
  } else {
    config.iconColor = editor_colors::kDisabledText;
    config.backgroundColor = editor_colors::kDisabledBackground;
    config.tooltipInfo = f.disabledTooltipInfo ? f.disabledTooltipInfo : f.tooltipInfo;
  }
  return new IconActionButton(std::move(config), theme.actionButtonsTheme());
}

QWidget* buildTextButton(const AnnotationEditorTheme& theme, std::function<void()> callback,
                         const TextButtonPresentation& p) {
  std::optional<QRgb> background;
  std::optional<QRgb> text;
  if (p.enabled()) {
    if (p.backgroundColor()) background = p.backgroundColor()->rgba();
    if (p.textColor()) text = p.textColor()->rgba();
  } else {
    background = editor_colors::kDisabledBackground;
    text = editor_colors::kDisabledText;
    callback = nullptr;
  }
  return new TextActionButton(std::move(callback), theme.actionButtonsTheme(), QString::fromStdString(p.text()),
                              background, text, theme.touchFeedback());
}

// The history button, rebuilt from every state of the history.
class UndoRedoButton : public QWidget {
 public:
  UndoRedoButton(const AnnotationEditorTheme& theme, Value<EditorLayoutElement> element, EditorUndoRedoCubit* history)
      : theme_(theme), element_(std::move(element)), history_(history) {
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    if (history_) {
      subscription_ = history_->listen([this](const EditorUndoRedoCubitState&) { rebuild(); });
    }
    rebuild();
  }

 private:
  void rebuild() {
    if (button_) {
      button_->hide();
      button_->deleteLater();
    }
    std::function<void()> callback = [] {};
    auto* history = history_;
    if (element_.as<UndoEditorLayoutElement>()) {
      callback = history && history->state().canUndo()
                     ? EditorControlActionScope::observeHistory(this, EditorHistoryControlAction::undo,
                                                                [history] { history->undo(); })
                     : nullptr;
    } else if (element_.as<RedoEditorLayoutElement>()) {
      callback = history && history->state().canRedo()
                     ? EditorControlActionScope::observeHistory(this, EditorHistoryControlAction::redo,
                                                                [history] { history->redo(); })
                     : nullptr;
    }
    button_ = buildButtonPresentationWidget(this, theme_, callback, element_->presentation());
    layout_->addWidget(button_);
  }

  AnnotationEditorTheme theme_;
  Value<EditorLayoutElement> element_;
  EditorUndoRedoCubit* history_;
  QHBoxLayout* layout_;
  QWidget* button_ = nullptr;
  platform::Subscription subscription_;
};

Value<ToolAction> toolActionOf(const Value<EditorLayoutElement>& element) {
  const auto* tool = element.as<ToolActionEditorLayoutElement>();
  return tool ? tool->toolAction() : Value<ToolAction>();
}

}  // namespace

QWidget* buildButtonPresentationWidget(QWidget* context, const AnnotationEditorTheme& theme,
                                       std::function<void()> callback,
                                       const Value<EditorLayoutElementPresentation>& presentation) {
  auto safe = wrapped(std::move(callback));
  if (const auto* text = presentation.as<TextButtonPresentation>()) {
    auto* button = buildTextButton(theme, std::move(safe), *text);
    if (text->elementKey()) button->setObjectName(QString::fromStdString(*text->elementKey()));
    return button;
  }
  if (const auto* icon = presentation.as<IconButtonPresentation>()) {
    auto* button = buildIconButton(theme, std::move(safe), *icon);
    if (icon->elementKey()) button->setObjectName(QString::fromStdString(*icon->elementKey()));
    return button;
  }
  if (const auto* confirmation = presentation.as<ItemWithConfirmationPresentation>()) {
    const auto shared = presentation.cast<ItemWithConfirmationPresentation>();
    QPointer<QWidget> anchor = context;
    auto open = [anchor, shared, safe] {
      EditorConfirmationModal::showAsPopup(anchor, safe ? safe : [] {}, *shared, 500, 300);
    };
    return buildButtonPresentationWidget(context, theme, open, confirmation->item());
  }
  throw std::logic_error("Widget is not defined for " + (presentation ? presentation->describe() : "none"));
}

std::function<void()> NonCanvasElementsWidgetsResolver::pressCallbackFor(QWidget* context,
                                                                          const Value<EditorLayoutElement>& element) const {
  auto* editor = editorOf(context);
  const auto& p = element->presentation();
  QPointer<QWidget> anchor = context;
  if (auto action = toolActionOf(element)) {
    if (action.as<ToolActionWithOptionsBase>()) {
      if (const auto* options = p.as<ItemWithOptionsPresentation>()) {
        if (!options->enabled()) return {};
        auto shared = p.cast<ItemWithOptionsPresentation>();
        return [anchor, action, shared] { showOptionSelectionModal(anchor, action, *shared); };
      }
      if (p.as<ItemWithGroupedOptionsPresentation>()) {
        auto shared = p.cast<ItemWithGroupedOptionsPresentation>();
        return [anchor, action, shared] { showGroupedOptionsSelectionModal(anchor, action, *shared); };
      }
      return {};
    }
    if (action.as<ToolActionWithConfirmation>()) {
      if (!p.as<ItemWithConfirmationPresentation>()) return {};
      auto shared = p.cast<ItemWithConfirmationPresentation>();
      auto confirm = EditorControlActionScope::observe(
          context, onEditor(editor, [action](EditorCubit& e) { e.onToolActionSelected(action); }));
      return [anchor, shared, confirm] { EditorConfirmationModal::showAsPopup(anchor, confirm, *shared); };
    }
    if (p.as<HideItemEditorLayoutElementPresentation>()) return {};
    if (const auto* disablable = action.as<DisablableToolAction>(); disablable && !disablable->isAvailable()) {
      return {};
    }
    return EditorControlActionScope::observe(
        context, onEditor(editor, [action](EditorCubit& e) { e.onToolActionSelected(action); }));
  }
  if (const auto* create = element.as<CreateFigureEditorLayoutElement>()) {
    if (create->toolState().active || !create->toolState().canAddMoreFigures) return {};
    const auto type = create->figureType();
    const auto key = create->creationKey();
    return EditorControlActionScope::observe(
        context, onEditor(editor, [type, key](EditorCubit& e) { e.onFigureCreateRequested(type, key); }));
  }
  if (const auto* editorAction = element.as<EditorActionEditorLayoutElement>()) {
    const auto id = editorAction->id();
    return onEditor(editor, [id](EditorCubit& e) { e.onEditorActionTriggered(id); });
  }
  return {};
}

std::function<void()> NonCanvasElementsWidgetsResolver::invokeCallbackFor(
    QWidget* context, const Value<EditorLayoutElement>& element) const {
  auto callback = pressCallbackFor(context, element);
  if (!callback) return {};
  const auto& p = element->presentation();
  if (const auto* text = p.as<TextButtonPresentation>(); text && !text->enabled()) return {};
  if (const auto* icon = p.as<IconButtonPresentation>(); icon && !icon->fields().enabled) return {};
  if (p.as<ItemWithConfirmationPresentation>()) {
    const auto action = toolActionOf(element);
    if (action && action.as<ToolActionWithConfirmation>()) return callback;
    QPointer<QWidget> anchor = context;
    auto shared = p.cast<ItemWithConfirmationPresentation>();
    return [anchor, shared, callback] { EditorConfirmationModal::showAsPopup(anchor, callback, *shared, 500, 300); };
  }
  return callback;
}

QWidget* NonCanvasElementsWidgetsResolver::createFigureWidget(QWidget* context,
                                                              const Value<EditorLayoutElement>& element) const {
  const auto& p = element->presentation();
  if (p.as<HideItemEditorLayoutElementPresentation>()) {
    auto* empty = new QWidget;
    empty->setFixedSize(0, 0);
    return empty;
  }
  if (const auto* error = p.as<ErrorPresentation>()) {
    return new MessageBox(QString::fromStdString(error->message()), editor_colors::kErrorNote);
  }
  if (const auto* note = p.as<UserNotePresentation>()) {
    return new MessageBox(QString::fromStdString(note->message()), editor_colors::kUserNote);
  }
  if (const auto* status = p.as<StatusNotePresentation>()) {
    auto* editor = editorOf(context);
    std::function<void(const Value<ToolAction>&)> onAction;
    if (editor) {
      onAction = [editor, alive = editor->aliveToken()](const Value<ToolAction>& action) {
        if (alive) editor->onToolActionSelected(action);
      };
    }
    return new EditorStatusNote(*status, theme_, std::move(onAction));
  }
  const auto action = toolActionOf(element);
  if (action && action.as<ToolActionWithOptionsBase>()) {
    Value<EditorLayoutElementPresentation> inner;
    if (const auto* options = p.as<ItemWithOptionsPresentation>()) inner = makeValue<TextButtonPresentation>(options->item());
    if (const auto* grouped = p.as<ItemWithGroupedOptionsPresentation>()) {
      inner = makeValue<TextButtonPresentation>(grouped->item());
    }
    if (!inner) {
      throw std::logic_error("Unsupported presentation (action: " + typeName(action.type()) + "): " + p->describe());
    }
    return buildButtonPresentationWidget(context, theme_, pressCallbackFor(context, element), inner);
  }
  if (action && action.as<ToolActionWithConfirmation>()) {
    const auto* confirmation = p.as<ItemWithConfirmationPresentation>();
    if (!confirmation) throw std::logic_error("Unsupported presentation: " + p->describe());
    return buildButtonPresentationWidget(context, theme_, pressCallbackFor(context, element), confirmation->item());
  }
  if (action || element.as<CreateFigureEditorLayoutElement>() || element.as<EditorActionEditorLayoutElement>()) {
    return buildButtonPresentationWidget(context, theme_, pressCallbackFor(context, element), p);
  }
  throw std::logic_error("Callback is not defined for " + element->describe());
}

QWidget* NonCanvasElementsWidgetsResolver::createUndoRedoWidget(QWidget* context,
                                                                const Value<EditorLayoutElement>& element) const {
  return new UndoRedoButton(theme_, element, undoRedoOf(context));
}

QWidget* NonCanvasElementsWidgetsResolver::createActivityIndicatorWidget(
    const ActivityIndicatorEditorLayoutElementPresentation& presentation) const {
  return new ActivityBox(presentation.indicator().message);
}

ostrel_ui_kit::OsDialogRoute* EditorConfirmationModal::showAsPopup(QWidget* context, std::function<void()> onConfirm,
                                                                   const ItemWithConfirmationPresentation& presentation,
                                                                   std::optional<double> width,
                                                                   std::optional<double> height) {
  if (!context) return nullptr;
  const double w = width.value_or(300);
  const double h = height.value_or(300);
  const QString title = QString::fromStdString(presentation.title());
  const QString description = QString::fromStdString(presentation.description());
  const QString confirm = QString::fromStdString(presentation.confirmLabel().value_or("Confirm"));
  return ostrel_ui_kit::showOsDialog(
      context,
      [=](ostrel_ui_kit::OsDialogRoute* route) -> QWidget* {
        // The dialog keeps the dark look whatever the app's theme.
        ostrel_ui_kit::UIKitTheme::setDarkSubtree(route, true);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(styledLabel(title, UIKitTheme::osHeading3(), editor_colors::kWhite));
        column->addStretch(1);
        auto* text = styledLabel(description, UIKitTheme::osBodyRegular(), editor_colors::kDialogDescription);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        column->addStretch(1);
        QPointer<ostrel_ui_kit::OsDialogRoute> open = route;
        ostrel_ui_kit::UIKitButtonTypeOneConfig button;
        button.label = confirm;
        button.width = 100;
        button.height = 48;
        button.action = [open, onConfirm] {
          if (open) open->pop();
          if (onConfirm) onConfirm();
        };
        column->addWidget(ostrel_ui_kit::makeUIKitButtonTypeOne(button, body), 0, Qt::AlignHCenter);
        ostrel_ui_kit::UIKitWebModalBox::Config box;
        box.child = body;
        box.width = w;
        box.height = h;
        box.showBorder = true;
        box.backgroundColor =
            UIKitTheme::getDarkTheme(ostrel_ui_kit::OstrelTokenTheme::of(context).brandPalette).canvas;
        auto* modal = new ostrel_ui_kit::UIKitWebModalBox(box);
        ostrel_ui_kit::UIKitTheme::setDarkSubtree(modal, true);
        return modal;
      },
      ostrel_ui_kit::OsDialogSize::sm, h);
}

namespace {

// A sheet with a title and the rows of `options`; the chosen key goes to the editor.
ostrel_ui_kit::OsDialogRoute* showSheet(QWidget* context, const Value<ToolAction>& action, const std::string& title,
                                        const std::function<QWidget*(std::function<void(const std::string&)>)>& body) {
  if (!context) return nullptr;
  auto* editor = editorOf(context);
  return ostrel_ui_kit::showOsDialog(context, [=](ostrel_ui_kit::OsDialogRoute* route) -> QWidget* {
    QPointer<ostrel_ui_kit::OsDialogRoute> open = route;
    auto choose = [open, editor, alive = editor ? editor->aliveToken() : platform::AliveToken(), action](
                      const std::string& key) {
      if (open) open->pop();
      if (!editor || !alive) return;
      const auto* withOptions = action.as<ToolActionWithOptionsBase>();
      const auto option = withOptions ? withOptions->optionForKey(key) : std::nullopt;
      if (!option) {
        reportProgrammingError("Option is not offered by the action: " + key);
        return;
      }
      editor->onToolActionOptionSelected(action, *option, key);
    };
    auto* sheet = new ostrel_ui_kit::UIKitBottomSheet({std::nullopt, QString::fromStdString(title)}, body(choose));
    QObject::connect(sheet, &ostrel_ui_kit::UIKitBottomSheet::closeRequested, sheet, [open] {
      if (open) open->pop();
    });
    return sheet;
  });
}

}  // namespace

ostrel_ui_kit::OsDialogRoute* showOptionSelectionModal(QWidget* context, const Value<ToolAction>& action,
                                                       const ItemWithOptionsPresentation& presentation) {
  const auto options = presentation.options();
  const auto selected = presentation.selectedValue();
  return showSheet(context, action, presentation.title(), [=](std::function<void(const std::string&)> choose) {
    auto* list = new QListWidget;
    list->setFrameShape(QFrame::NoFrame);
    const QRgb accent = ostrel_ui_kit::OstrelTokenTheme::of(context).accent;
    for (const auto& [value, label] : options) {
      auto* row = new QListWidgetItem(QString::fromStdString(label));
      row->setData(Qt::UserRole, QString::fromStdString(value));
      row->setFont(UIKitTheme::osBodyRegular().toFont());
      if (selected && *selected == value) row->setForeground(QColor::fromRgba(accent));
      list->addItem(row);
    }
    QObject::connect(list, &QListWidget::itemClicked, list,
                     [choose](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString().toStdString()); });
    return list;
  });
}

ostrel_ui_kit::OsDialogRoute* showGroupedOptionsSelectionModal(QWidget* context, const Value<ToolAction>& action,
                                                               const ItemWithGroupedOptionsPresentation& presentation) {
  const auto categories = presentation.categories();
  const auto selected = presentation.selectedValue();
  const auto title = presentation.title();
  return showSheet(context, action, title, [=](std::function<void(const std::string&)> choose) {
    std::vector<OptionCategory> groups;
    for (const auto& category : categories) {
      OptionCategory group{category.title, {}};
      for (const auto& entry : category.options) group.options.push_back(entry.first);
      groups.push_back(std::move(group));
    }
    // The label of the first category that holds the value; else the value itself.
    auto label = [categories](const std::string& value) {
      for (const auto& category : categories) {
        for (const auto& [key, text] : category.options) {
          if (key == value) return text;
        }
      }
      return value;
    };
    return new GroupedOptionsSelectionWidget(title, groups, selected, label, choose);
  });
}

std::vector<QPointF> radialOffsets(int count, double radius, double maxStepDegrees, double startDegrees) {
  std::vector<QPointF> offsets;
  if (count <= 0) return offsets;
  const double step = std::min(360.0 / count, maxStepDegrees);
  for (int i = 0; i < count; ++i) {
    const double angle = (startDegrees + i * step) * std::numbers::pi / 180;
    offsets.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  return offsets;
}

RadialWidgetsList::RadialWidgetsList(std::vector<QWidget*> children, double radius, QWidget* parent)
    : QWidget(parent), children_(std::move(children)), radius_(radius) {
  for (auto* child : children_) child->setParent(this);
}

void RadialWidgetsList::resizeEvent(QResizeEvent*) {
  const auto offsets = radialOffsets(static_cast<int>(children_.size()), radius_);
  const QPointF center = QRectF(rect()).center();
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const QSize size = children_[i]->sizeHint().expandedTo(children_[i]->minimumSize());
    const QPointF topLeft = center + offsets[i] - QPointF(size.width() / 2.0, size.height() / 2.0);
    children_[i]->setGeometry(QRect(topLeft.toPoint(), size));
  }
}

}  // namespace annotation_editor
