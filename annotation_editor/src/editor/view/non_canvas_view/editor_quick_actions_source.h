#pragma once
// Offers the editor's own controls to the quick-action palette: every control shown beside the
// canvas that has a readable name and could be pressed now. Running one does what pressing the
// control would do, provided the editor is still in the situation the list was built in.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/editor/view/non_canvas_view/non_canvas_elements_widgets_resolver.h"
#include "ostrel_common/quick_actions/quick_actions.h"

namespace annotation_editor {

// The name and optional glyph of a presentation as a quick action, or none.
struct QuickActionDescription {
  std::optional<char32_t> icon;
  std::string label;
  friend bool operator==(const QuickActionDescription&, const QuickActionDescription&) = default;
};
std::optional<QuickActionDescription> describeEditorQuickAction(const Value<EditorLayoutElementPresentation>& p);

// What identifies a control between building the list and running one of its actions.
struct EditorQuickActionKey {
  Value<ToolAction> toolAction;
  std::optional<std::pair<FigureType, std::optional<std::string>>> createFigure;
  std::optional<std::string> editorActionId;
  friend bool operator==(const EditorQuickActionKey&, const EditorQuickActionKey&) = default;
  std::string typeName() const;
};
// The key of an element, or none for kinds that offer no quick action.
std::optional<EditorQuickActionKey> editorQuickActionKey(const Value<EditorLayoutElement>& element);

// The editor's situation: the editor, the figure being edited, the active non-figure tool and one
// value of the host's choosing.
struct EditorQuickActionTarget {
  const EditorCubit* editor = nullptr;
  std::optional<std::string> activeFigureUid;
  std::optional<std::string> nonFigureTool;
  std::optional<std::string> extra;
  friend bool operator==(const EditorQuickActionTarget&, const EditorQuickActionTarget&) = default;
};
using QuickActionTargetExtra = std::function<std::optional<std::string>(const EditorCubitState&)>;
EditorQuickActionTarget editorQuickActionTarget(const EditorCubit& editor, const QuickActionTargetExtra& extra = {});

// The registered source; `elements` gives the controls of the editor's current state in order.
class EditorQuickActionsSource {
 public:
  using CurrentElements = std::function<std::vector<Value<EditorLayoutElement>>(const EditorCubitState&)>;
  static constexpr const char* kSourceName = "annotation_editor";

  EditorQuickActionsSource(QWidget* context, EditorCubit& editor, CurrentElements elements,
                           const NonCanvasElementsWidgetsResolver& widgets, QuickActionTargetExtra extra = {});

  std::vector<ostrel_common::QuickAction> buildActions() const;
  // Counts the editor states seen; every change tells the palette that the actions changed.
  int revision() const { return revision_; }
  void setRevisionListener(std::function<void()> listener) { onRevision_ = std::move(listener); }

 private:
  void invoke(const EditorQuickActionKey& key, const EditorQuickActionTarget& target) const;

  QPointer<QWidget> context_;
  EditorCubit& editor_;
  platform::AliveToken editorAlive_;
  CurrentElements elements_;
  const NonCanvasElementsWidgetsResolver& widgets_;
  QuickActionTargetExtra extra_;
  platform::Subscription subscription_;
  int revision_ = 0;
  std::function<void()> onRevision_;
  // Actions handed to the palette may be run after the source is gone.
  platform::AliveGuard alive_;
};

}  // namespace annotation_editor
