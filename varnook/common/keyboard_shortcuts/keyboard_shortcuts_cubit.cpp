#include "varnook/common/keyboard_shortcuts/keyboard_shortcuts_cubit.h"

#include <algorithm>

namespace varnook {

namespace {

std::uint64_t nextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

KeyLabel text(const char* s) { return QString::fromUtf8(s); }
KeyLabel glyph(char32_t codePoint) { return KeyGlyph{codePoint}; }

KeyboardShortcut shortcutOf(const char* description, std::vector<KeyLabel> labels) {
  return KeyboardShortcut{QString::fromUtf8(description), std::move(labels)};
}

}  // namespace

QString keyLabelText(const KeyLabel& label) {
  if (const auto* s = std::get_if<QString>(&label)) return *s;
  switch (std::get<KeyGlyph>(label).codePoint) {
    case 0xF062: return QStringLiteral("\u2191");  // arrow up
    case 0xF063: return QStringLiteral("\u2193");  // arrow down
    case 0xF060: return QStringLiteral("\u2190");  // arrow left
    case 0xF061: return QStringLiteral("\u2192");  // arrow right
    case 0xF053: return QStringLiteral("\u2039");  // chevron left
    case 0xF054: return QStringLiteral("\u203A");  // chevron right
    case 0xF068: return QStringLiteral("\u2212");  // minus
    default: break;
  }
  const char32_t cp = std::get<KeyGlyph>(label).codePoint;
  // Code points of ordinary characters ("[", "]", "+") stand for themselves.
  if (cp < 0xE000) return QString::fromUcs4(&cp, 1);
  return QStringLiteral("?");
}

KeyboardShortcut KeyboardShortcut::single(QString description, KeyLabel key) {
  return KeyboardShortcut{std::move(description), {std::move(key)}};
}

KeyboardShortcut KeyboardShortcut::withModifier(QString description, KeyLabel key) {
  return KeyboardShortcut{std::move(description), {text("Shift"), std::move(key)}};
}

KeyboardShortcut KeyboardShortcut::cmdOrCtrl() {
#ifdef Q_OS_MACOS
  return shortcutOf("Open command palette", {text("\u2318"), text("K")});
#else
  return shortcutOf("Open command palette", {text("Ctrl"), text("K")});
#endif
}

KeyboardShortcutGroup GlobalKeyboardShortcuts::general() {
  return {QStringLiteral("General"), 0xF0AC,
          {KeyboardShortcut::cmdOrCtrl(), shortcutOf("Show keyboard shortcuts", {text("Shift"), text("/")})}};
}

KeyboardShortcutGroup Viewer3dKeyboardShortcuts::cameraMovement() {
  return {QStringLiteral("Camera Movement"), 0xF047,
          {shortcutOf("Move forward", {text("W")}), shortcutOf("Move backward", {text("S")}), shortcutOf("Move left", {text("A")}),
           shortcutOf("Move right", {text("D")}), shortcutOf("Move up", {text("Q")}), shortcutOf("Move down", {text("E")}),
           shortcutOf("Increase movement speed", {text("Shift")})}};
}

KeyboardShortcutGroup Viewer3dKeyboardShortcuts::cameraRotation() {
  return {QStringLiteral("Camera Rotation"), 0xF2F1,
          {shortcutOf("Rotate up", {glyph(0xF062)}), shortcutOf("Rotate down", {glyph(0xF063)}),
           shortcutOf("Rotate left", {glyph(0xF060)}), shortcutOf("Rotate right", {glyph(0xF061)}),
           shortcutOf("Roll left", {glyph(0x5B)}), shortcutOf("Roll right", {glyph(0x5D)})}};
}

KeyboardShortcutGroup Viewer3dKeyboardShortcuts::pointCloud() {
  return {QStringLiteral("Point Cloud"), 0xF192,
          {shortcutOf("Increase point size", {glyph(0x2B)}), shortcutOf("Decrease point size", {glyph(0xF068)})}};
}

KeyboardShortcutGroup Viewer3dKeyboardShortcuts::frameNavigation() {
  return {QStringLiteral("Frame Navigation"), 0xF008,
          {shortcutOf("Previous frame", {glyph(0xF053)}), shortcutOf("Next frame", {glyph(0xF054)}),
           shortcutOf("First frame", {text("Shift"), glyph(0xF053)}), shortcutOf("Last frame", {text("Shift"), glyph(0xF054)}),
           shortcutOf("Jump to frame", {text("G")})}};
}

KeyboardShortcutGroup Viewer3dKeyboardShortcuts::rayVisualization() {
  return {QStringLiteral("Ray Visualization"), 0xE2CA,
          {shortcutOf("Pin current ray", {text("R")}), shortcutOf("Clear all pinned rays", {text("Shift"), text("R")})}};
}

KeyboardShortcutGroup Viewer3dKeyboardShortcuts::view() {
  return {QStringLiteral("View"), 0xF06E,
          {shortcutOf("Toggle orthographic / perspective camera", {text("V")}),
           shortcutOf("Toggle distance barriers", {text("N")})}};
}

std::vector<KeyboardShortcutGroup> Viewer3dKeyboardShortcuts::allGroups() {
  return {cameraMovement(), cameraRotation(), pointCloud(), frameNavigation(), rayVisualization(), view()};
}

KeyboardShortcutsContext Viewer3dKeyboardShortcuts::context() {
  return {QStringLiteral("3D Viewer"), allGroups()};
}

KeyboardShortcutsState::KeyboardShortcutsState(std::vector<KeyboardShortcutsContext> contexts)
    : contexts_(std::move(contexts)), serial_(nextSerial()) {}

std::vector<KeyboardShortcutGroup> KeyboardShortcutsState::allGroups() const {
  std::vector<KeyboardShortcutGroup> groups{GlobalKeyboardShortcuts::general()};
  for (const auto& context : contexts_) groups.insert(groups.end(), context.groups.begin(), context.groups.end());
  return groups;
}

void KeyboardShortcutsCubit::registerContext(const KeyboardShortcutsContext& context) {
  const auto& current = state().contexts();
  if (std::any_of(current.begin(), current.end(), [&](const auto& c) { return c.name == context.name; })) return;
  auto next = current;
  next.push_back(context);
  emit(KeyboardShortcutsState(std::move(next)));
}

void KeyboardShortcutsCubit::unregisterContext(const QString& name) {
  std::vector<KeyboardShortcutsContext> next;
  for (const auto& c : state().contexts())
    if (c.name != name) next.push_back(c);
  emit(KeyboardShortcutsState(std::move(next)));
}

KeyboardShortcutsRegistrar::KeyboardShortcutsRegistrar(KeyboardShortcutsCubit* cubit, KeyboardShortcutsContext context)
    : cubit_(cubit), cubitAlive_(cubit ? cubit->aliveToken() : platform::AliveToken()), context_(std::move(context)) {
  if (usable()) cubit_->registerContext(context_);
}

KeyboardShortcutsRegistrar::~KeyboardShortcutsRegistrar() {
  if (usable()) cubit_->unregisterContext(context_.name);
}

void KeyboardShortcutsRegistrar::update(KeyboardShortcutsContext context) {
  if (context.name == context_.name) return;
  if (usable()) cubit_->unregisterContext(context_.name);
  context_ = std::move(context);
  if (usable()) cubit_->registerContext(context_);
}

bool KeyboardShortcutsRegistrar::usable() const { return cubit_ && cubitAlive_ && !cubit_->isClosed(); }

}  // namespace varnook
