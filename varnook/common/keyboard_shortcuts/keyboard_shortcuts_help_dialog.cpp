#include "varnook/common/keyboard_shortcuts/keyboard_shortcuts_help_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/state/stream.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook {

namespace {

QString message(const QWidget* context, QString (i18n::S::*text)() const, const char* fallback) {
  if (const auto* s = i18n::S::maybeOf(context)) return (s->*text)();
  return QString::fromUtf8(fallback);
}

bool insidePage(QWidget* page, QObject* watched) {
  auto* widget = qobject_cast<QWidget*>(watched);
  return page && widget && (widget == page || page->isAncestorOf(widget));
}

QLabel* keyBadge(const KeyLabel& key, QWidget* parent) {
  auto* badge = new QLabel(keyLabelText(key), parent);
  const QString text = badge->text();
  const int minWidth = std::holds_alternative<KeyGlyph>(key) ? 32
                       : text == QLatin1String("Space")      ? 60
                       : text.size() <= 1                    ? 32
                       : text.size() == 2                    ? 36
                                                             : 48;
  badge->setMinimumSize(minWidth, 28);
  badge->setAlignment(Qt::AlignCenter);
  badge->setFrameShape(QFrame::StyledPanel);
  badge->setContentsMargins(6, 4, 6, 4);
  return badge;
}

}  // namespace

KeyboardShortcutsHelpDialog::KeyboardShortcutsHelpDialog(KeyboardShortcutsCubit* cubit, QWidget* parent)
    : QDialog(parent), cubit_(cubit), cubitAlive_(cubit ? cubit->aliveToken() : platform::AliveToken()) {
  setObjectName(kRouteName);
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose);
  const QString title = message(this, &i18n::S::common_keyboardShortcuts, "Keyboard Shortcuts");
  setWindowTitle(title);

  auto* column = new QVBoxLayout(this);
  auto* header = new QHBoxLayout();
  auto* titleLabel = new QLabel(title, this);
  titleLabel->setObjectName("jx-keyboard-shortcuts-title");
  QFont titleFont = titleLabel->font();
  titleFont.setWeight(QFont::DemiBold);
  titleLabel->setFont(titleFont);
  header->addWidget(titleLabel);
  header->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("\u2715"), this);
  close->setToolTip(message(this, &i18n::S::common_closeTooltip, "Close"));
  close->setFlat(true);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  header->addWidget(close);
  column->addLayout(header);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  groupsHost_ = new QWidget(scroll);
  new QVBoxLayout(groupsHost_);
  scroll->setWidget(groupsHost_);
  column->addWidget(scroll, 1);

  auto* footer = new QHBoxLayout();
  footer->addStretch(1);
  footer->addWidget(new QLabel(message(this, &i18n::S::common_shortcutsPress, "Press "), this));
  footer->addWidget(keyBadge(QStringLiteral("Shift"), this));
  footer->addWidget(keyBadge(QStringLiteral("/"), this));
  footer->addWidget(new QLabel(message(this, &i18n::S::common_shortcutsToggleDialog, " to toggle this dialog"), this));
  footer->addStretch(1);
  column->addLayout(footer);

  if (cubit_) {
    subscription_ = cubit_->listen([this](const KeyboardShortcutsState&) { rebuild(); });
  }
  rebuild();
}

int KeyboardShortcutsHelpDialog::contentHeight(const std::vector<KeyboardShortcutGroup>& groups, double screenHeight) {
  std::size_t shortcuts = 0;
  for (const auto& g : groups) shortcuts += g.shortcuts.size();
  const double wanted = static_cast<double>(groups.size()) * 50 + static_cast<double>(shortcuts) * 44 + 80;
  const double upper = std::max(300.0, 0.8 * screenHeight);  // a tiny screen never inverts the range
  return static_cast<int>(std::clamp(wanted, 300.0, upper));
}

void KeyboardShortcutsHelpDialog::rebuild() {
  const bool haveCubit = cubit_ && cubitAlive_;
  const auto groups = haveCubit ? cubit_->state().allGroups() : KeyboardShortcutsState().allGroups();

  auto* layout = static_cast<QVBoxLayout*>(groupsHost_->layout());
  while (auto* item = layout->takeAt(0)) {
    if (auto* w = item->widget()) w->deleteLater();
    delete item;
  }
  int index = 0;
  for (const auto& group : groups) {
    auto* section = new QWidget(groupsHost_);
    section->setObjectName(QStringLiteral("jx-keyboard-shortcuts-group-%1").arg(index++));
    auto* sectionLayout = new QVBoxLayout(section);
    sectionLayout->setContentsMargins(0, index == 1 ? 0 : 16, 0, 0);
    auto* title = new QLabel(group.title, section);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    sectionLayout->addWidget(title);
    for (const auto& shortcut : group.shortcuts) {
      auto* row = new QHBoxLayout();
      row->setContentsMargins(0, 4, 0, 4);
      row->addWidget(new QLabel(shortcut.description, section), 1);
      for (const auto& key : shortcut.keys) row->addWidget(keyBadge(key, section));
      sectionLayout->addLayout(row);
    }
    layout->addWidget(section);
  }
  layout->addStretch(1);

  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const double screenHeight = screen ? screen->availableGeometry().height() : 1000.0;
  resize(450, contentHeight(groups, screenHeight));
}

KeyboardShortcutsHelpDialog* KeyboardShortcutsHelpDialog::show(QWidget* context, KeyboardShortcutsCubit* cubit) {
  if (auto* shown = shownFor(context)) return shown;
  auto* dialog = new KeyboardShortcutsHelpDialog(cubit, context ? context->window() : nullptr);
  dialog->open();
  return dialog;
}

KeyboardShortcutsHelpDialog* KeyboardShortcutsHelpDialog::shownFor(QWidget* context) {
  QWidget* window = context ? context->window() : nullptr;
  if (!window) return nullptr;
  for (auto* dialog : window->findChildren<KeyboardShortcutsHelpDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (dialog->isVisible()) return dialog;
  }
  return nullptr;
}

bool isShowKeyboardShortcutsKey(const QKeyEvent& event) {
  if (event.type() != QEvent::KeyPress) return false;
  if (!(event.modifiers() & Qt::ShiftModifier)) return false;
  return event.key() == Qt::Key_Slash || event.key() == Qt::Key_Question;
}

bool isSearchModalKey(const QKeyEvent& event) {
  if (event.type() != QEvent::KeyPress || event.key() != Qt::Key_K) return false;
  return (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
}

ShowKeyboardShortcutsListener::ShowKeyboardShortcutsListener(QWidget* page, KeyboardShortcutsCubit* cubit)
    : QObject(page), page_(page), cubit_(cubit), cubitAlive_(cubit ? cubit->aliveToken() : platform::AliveToken()) {
  if (qApp) qApp->installEventFilter(this);
}

ShowKeyboardShortcutsListener::~ShowKeyboardShortcutsListener() {
  if (qApp) qApp->removeEventFilter(this);
}

bool ShowKeyboardShortcutsListener::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* dialog = KeyboardShortcutsHelpDialog::shownFor(page_);
  // While the dialog is up, key presses go to it; they still toggle it.
  if (!insidePage(page_, watched) && !(dialog && insidePage(dialog, watched))) return false;
  if (!isShowKeyboardShortcutsKey(*static_cast<QKeyEvent*>(event))) return false;
  if (dialog) {
    dialog->close();
  } else {
    KeyboardShortcutsHelpDialog::show(page_, cubitAlive_ ? cubit_ : nullptr);
  }
  return true;
}

ShowSearchModalShortcutListener::ShowSearchModalShortcutListener(QWidget* page, SearchModalHooks hooks)
    : QObject(page), page_(page), hooks_(std::move(hooks)) {
  if (qApp) qApp->installEventFilter(this);
}

ShowSearchModalShortcutListener::~ShowSearchModalShortcutListener() {
  if (qApp) qApp->removeEventFilter(this);
}

bool ShowSearchModalShortcutListener::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // While the search box is up the keys go to it; the shortcut must still close it.
  const bool shown = hooks_.isShown && hooks_.isShown();
  if (!shown && !insidePage(page_, watched)) return false;
  return handle(*static_cast<QKeyEvent*>(event));
}

bool ShowSearchModalShortcutListener::handle(const QKeyEvent& event) {
  if (!isSearchModalKey(event) || !page_) return false;
  if (hooks_.isShown && hooks_.isShown()) {
    if (hooks_.close) hooks_.close();
    return true;
  }
  if (!hooks_.open) return false;
  if (hooks_.canActivateSearch && hooks_.canActivateSearch()) {
    hooks_.open(true);
    return true;
  }
  if (hooks_.canActivatePageActionsOnly && hooks_.canActivatePageActionsOnly()) {
    hooks_.open(false);
    return true;
  }
  return false;
}

}  // namespace varnook
