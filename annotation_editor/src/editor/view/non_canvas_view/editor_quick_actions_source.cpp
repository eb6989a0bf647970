#include "annotation_editor/src/editor/view/non_canvas_view/editor_quick_actions_source.h"

#include <QString>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace annotation_editor {
namespace {

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

std::optional<QuickActionDescription> labelled(std::optional<char32_t> icon, const std::string& text) {
  auto label = trimmed(text);
  if (label.empty()) return std::nullopt;
  return QuickActionDescription{icon, std::move(label)};
}

template <typename Item>
std::optional<QuickActionDescription> describeItem(const Item& item, const std::string& title) {
  if (auto inner = describeEditorQuickAction(item)) return inner;
  return labelled(std::nullopt, title);
}

}  // namespace

std::optional<QuickActionDescription> describeEditorQuickAction(const Value<EditorLayoutElementPresentation>& p) {
  if (const auto* icon = p.as<IconButtonPresentation>()) {
    const auto& f = icon->fields();
    if (!f.enabled) return std::nullopt;
    const std::string text = f.tooltipInfo ? f.tooltipInfo->tooltipMessage : f.text.value_or("");
    return labelled(f.icon, text);
  }
  if (const auto* text = p.as<TextButtonPresentation>()) {
    if (!text->enabled()) return std::nullopt;
    return labelled(std::nullopt, text->text());
  }
  if (const auto* confirmation = p.as<ItemWithConfirmationPresentation>()) {
    return describeItem(confirmation->item(), confirmation->title());
  }
  if (const auto* grouped = p.as<ItemWithGroupedOptionsPresentation>()) {
    return describeItem(Value<EditorLayoutElementPresentation>(makeValue<TextButtonPresentation>(grouped->item())),
                        grouped->title());
  }
  if (const auto* options = p.as<ItemWithOptionsPresentation>()) {
    return describeItem(Value<EditorLayoutElementPresentation>(makeValue<TextButtonPresentation>(options->item())),
                        options->title());
  }
  return std::nullopt;
}

std::string EditorQuickActionKey::typeName() const {
  if (toolAction) return annotation_editor::typeName(toolAction.type());
  if (createFigure) return "CreateFigureEditorLayoutElement";
  return "EditorActionEditorLayoutElement";
}

std::optional<EditorQuickActionKey> editorQuickActionKey(const Value<EditorLayoutElement>& element) {
  if (const auto* tool = element.as<ToolActionEditorLayoutElement>()) return EditorQuickActionKey{tool->toolAction()};
  if (const auto* create = element.as<CreateFigureEditorLayoutElement>()) {
    return EditorQuickActionKey{{}, std::pair{create->figureType(), create->creationKey()}};
  }
  if (const auto* action = element.as<EditorActionEditorLayoutElement>()) {
    return EditorQuickActionKey{{}, std::nullopt, action->id()};
  }
  return std::nullopt;
}

EditorQuickActionTarget editorQuickActionTarget(const EditorCubit& editor, const QuickActionTargetExtra& extra) {
  const auto& state = editor.state();
  EditorQuickActionTarget target{&editor};
  if (state.activeFigureToolState && state.activeFigureToolState->figure()) {
    target.activeFigureUid = state.activeFigureToolState->figure()->uid();
  }
  if (state.activeNonFigureToolState) {
    target.nonFigureTool = state.activeNonFigureToolState->toolId() == "v2-image-segmentation-instance-merge"
                               ? "v2-image-segmentation-instance-merge"
                               : "HidePointsOutsideSelectionCubit";
  }
  if (extra) target.extra = extra(state);
  return target;
}

EditorQuickActionsSource::EditorQuickActionsSource(QWidget* context, EditorCubit& editor, CurrentElements elements,
                                                   const NonCanvasElementsWidgetsResolver& widgets,
                                                   QuickActionTargetExtra extra)
    : context_(context),
      editor_(editor),
      editorAlive_(editor.aliveToken()),
      elements_(std::move(elements)),
      widgets_(widgets),
      extra_(std::move(extra)) {
  subscription_ = editor_.listen([this](const EditorCubitState&) {
    ++revision_;
    if (onRevision_) onRevision_();
  });
}

std::vector<ostrel_common::QuickAction> EditorQuickActionsSource::buildActions() const {
  std::vector<ostrel_common::QuickAction> actions;
  if (!editorAlive_ || editor_.isClosed() || !context_) return actions;
  const auto target = editorQuickActionTarget(editor_, extra_);
  for (const auto& element : elements_(editor_.state())) {
    const auto key = editorQuickActionKey(element);
    if (!key) continue;
    const auto description = describeEditorQuickAction(element->presentation());
    if (!description) continue;
    if (!widgets_.pressCallbackFor(context_, element)) continue;
    ostrel_common::QuickAction action;
    action.id = {QString::fromLatin1(kSourceName), QString::fromStdString(key->typeName()),
                 QString::fromStdString(description->label)};
    action.label = QString::fromStdString(description->label);
    if (description->icon) {
      action.icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(*description->icon, ostrel_ui_kit::UIKitIconFamily::light).name;
    }
    action.run = [this, alive = alive_.token(), k = *key, target] {
      if (alive) invoke(k, target);
    };
    actions.push_back(std::move(action));
  }
  return actions;
}

void EditorQuickActionsSource::invoke(const EditorQuickActionKey& key, const EditorQuickActionTarget& target) const {
  if (!context_ || !editorAlive_ || editor_.isClosed()) return;
  if (editorQuickActionTarget(editor_, extra_) == target) {
    for (const auto& element : elements_(editor_.state())) {
      if (editorQuickActionKey(element) != key) continue;
      if (auto run = widgets_.invokeCallbackFor(context_, element)) run();
      return;
    }
  }
  ostrel_telemetry::debugPrint("Quick action is no longer available: " + key.typeName());
}

}  // namespace annotation_editor
