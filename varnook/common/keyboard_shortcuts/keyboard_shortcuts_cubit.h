#pragma once
// The registry of the keyboard shortcuts a page offers, by named context, and the fixed tables
// the help dialog lists. The listed shortcuts are documentation: each view handles its keys.
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/state/cubit.h"

namespace varnook {

// A key drawn as an icon glyph (a code point of the icon font).
struct KeyGlyph {
  char32_t codePoint = 0;
  bool operator==(const KeyGlyph&) const = default;
};

// One key of a shortcut: a text or a glyph.
using KeyLabel = std::variant<QString, KeyGlyph>;

// The text of a label as plain widgets show it: glyphs as the nearest ordinary character.
QString keyLabelText(const KeyLabel& label);

struct KeyboardShortcut {
  QString description;
  std::vector<KeyLabel> keys;  // pressed together, in order

  static KeyboardShortcut single(QString description, KeyLabel key);
  // "Shift" then the key.
  static KeyboardShortcut withModifier(QString description, KeyLabel key);
  // The command palette: the platform's command key (⌘ on macOS, Ctrl elsewhere) with K.
  static KeyboardShortcut cmdOrCtrl();

  bool operator==(const KeyboardShortcut&) const = default;
};

struct KeyboardShortcutGroup {
  QString title;
  char32_t icon = 0;
  std::vector<KeyboardShortcut> shortcuts;

  bool isNotEmpty() const { return !shortcuts.empty(); }
  bool operator==(const KeyboardShortcutGroup&) const = default;
};

struct KeyboardShortcutsContext {
  QString name;  // identifies the context in the registry
  std::vector<KeyboardShortcutGroup> groups;
  bool operator==(const KeyboardShortcutsContext&) const = default;
};

struct GlobalKeyboardShortcuts {
  static KeyboardShortcutGroup general();
};

struct Viewer3dKeyboardShortcuts {
  static KeyboardShortcutGroup cameraMovement();
  static KeyboardShortcutGroup cameraRotation();
  static KeyboardShortcutGroup pointCloud();
  static KeyboardShortcutGroup frameNavigation();
  static KeyboardShortcutGroup rayVisualization();
  static KeyboardShortcutGroup view();
  static std::vector<KeyboardShortcutGroup> allGroups();
  // The context the sequence viewer registers.
  static KeyboardShortcutsContext context();
};

// Every state is new to listeners: the dialog rebuilds on every registry change.
class KeyboardShortcutsState {
 public:
  KeyboardShortcutsState() = default;
  explicit KeyboardShortcutsState(std::vector<KeyboardShortcutsContext> contexts);

  const std::vector<KeyboardShortcutsContext>& contexts() const { return contexts_; }
  // The general group, then the groups of every context in registration order.
  std::vector<KeyboardShortcutGroup> allGroups() const;

  bool operator==(const KeyboardShortcutsState& other) const { return serial_ == other.serial_; }

 private:
  std::vector<KeyboardShortcutsContext> contexts_;
  std::uint64_t serial_ = 0;
};

class KeyboardShortcutsCubit : public platform::Cubit<KeyboardShortcutsState> {
 public:
  KeyboardShortcutsCubit() : Cubit(KeyboardShortcutsState()) {}

  // A context whose name is registered already is ignored: the first registration stays.
  void registerContext(const KeyboardShortcutsContext& context);
  // Removes every context of that name (and emits even when none was there).
  void unregisterContext(const QString& name);
};

// Registers a context for as long as it lives, the way a view that offers shortcuts does while
// it is shown. A missing or closed registry makes it do nothing.
class KeyboardShortcutsRegistrar {
 public:
  KeyboardShortcutsRegistrar(KeyboardShortcutsCubit* cubit, KeyboardShortcutsContext context);
  ~KeyboardShortcutsRegistrar();
  KeyboardShortcutsRegistrar(const KeyboardShortcutsRegistrar&) = delete;
  KeyboardShortcutsRegistrar& operator=(const KeyboardShortcutsRegistrar&) = delete;

  // A context of another name replaces the old one; new groups under the same name are not
  // passed on.
  void update(KeyboardShortcutsContext context);
  const KeyboardShortcutsContext& context() const { return context_; }

 private:
  bool usable() const;

  KeyboardShortcutsCubit* cubit_;
  platform::AliveToken cubitAlive_;
  KeyboardShortcutsContext context_;
};

}  // namespace varnook
