#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/testing/qt_test_env.h"
#include "varnook/common/keyboard_shortcuts/keyboard_shortcuts_cubit.h"
#include "varnook/common/keyboard_shortcuts/keyboard_shortcuts_help_dialog.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

std::size_t shortcutCount(const std::vector<KeyboardShortcutGroup>& groups) {
  std::size_t n = 0;
  for (const auto& g : groups) n += g.shortcuts.size();
  return n;
}

KeyboardShortcutsContext itemDetail() {
  return {QStringLiteral("Item Detail"), {{QStringLiteral("Items"), 0xF03E, {KeyboardShortcut::single("Next", QStringLiteral("J"))}}}};
}

TEST(KeyboardShortcutsCubit, RegistersByNameAndAlwaysEmitsOnUnregister) {
  KeyboardShortcutsCubit cubit;
  int emissions = 0;
  auto sub = cubit.listen([&](const KeyboardShortcutsState&) { ++emissions; });
  EXPECT_EQ(cubit.state().allGroups().size(), 1u);  // "General" only

  cubit.registerContext(Viewer3dKeyboardShortcuts::context());
  cubit.registerContext({QStringLiteral("3D Viewer"), {}});  // same name: the first stays
  EXPECT_EQ(emissions, 1);
  const auto groups = cubit.state().allGroups();
  EXPECT_EQ(groups.size(), 7u);
  EXPECT_EQ(shortcutCount(groups), 26u);
  EXPECT_EQ(groups[0].title, "General");
  EXPECT_EQ(groups[1].title, "Camera Movement");

  cubit.registerContext(itemDetail());
  cubit.unregisterContext(QStringLiteral("3D Viewer"));
  ASSERT_EQ(cubit.state().contexts().size(), 1u);
  EXPECT_EQ(cubit.state().contexts()[0].name, "Item Detail");
  cubit.unregisterContext(QStringLiteral("nothing"));
  EXPECT_EQ(emissions, 4);
}

TEST(KeyboardShortcutsCubit, RegistrarFollowsItsLifetimeAndRenames) {
  KeyboardShortcutsCubit cubit;
  {
    KeyboardShortcutsRegistrar registrar(&cubit, Viewer3dKeyboardShortcuts::context());
    EXPECT_EQ(cubit.state().contexts().size(), 1u);
    registrar.update({QStringLiteral("3D Viewer"), {}});  // same name: groups are not passed on
    EXPECT_EQ(cubit.state().contexts()[0].groups.size(), 6u);
    registrar.update(itemDetail());
    ASSERT_EQ(cubit.state().contexts().size(), 1u);
    EXPECT_EQ(cubit.state().contexts()[0].name, "Item Detail");
  }
  EXPECT_TRUE(cubit.state().contexts().empty());

  // No registry, a closed one, or one destroyed first: nothing happens.
  KeyboardShortcutsRegistrar none(nullptr, itemDetail());
  auto gone = std::make_unique<KeyboardShortcutsCubit>();
  KeyboardShortcutsRegistrar outlives(gone.get(), itemDetail());
  gone.reset();
  cubit.close();
  KeyboardShortcutsRegistrar closed(&cubit, itemDetail());
  EXPECT_TRUE(cubit.state().contexts().empty());
}

TEST(KeyboardShortcutsHelpDialog, HeightFollowsTheListWithinItsLimits) {
  const auto general = KeyboardShortcutsState().allGroups();
  EXPECT_EQ(KeyboardShortcutsHelpDialog::contentHeight(general, 1000), 300);  // 218 → 300
  KeyboardShortcutsState withViewer({Viewer3dKeyboardShortcuts::context()});
  EXPECT_EQ(KeyboardShortcutsHelpDialog::contentHeight(withViewer.allGroups(), 1000), 800);  // 1574 → 0.8 × 1000
  EXPECT_EQ(KeyboardShortcutsHelpDialog::contentHeight(withViewer.allGroups(), 3000), 1574);
  EXPECT_EQ(KeyboardShortcutsHelpDialog::contentHeight(withViewer.allGroups(), 100), 300);
}

TEST(KeyboardShortcutKeys, Table) {
  struct Case {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool help;
    bool search;
  };
  const Case cases[] = {
      {QEvent::KeyPress, Qt::Key_Slash, Qt::ShiftModifier, true, false},
      {QEvent::KeyPress, Qt::Key_Question, Qt::ShiftModifier, true, false},
      {QEvent::KeyPress, Qt::Key_Slash, Qt::NoModifier, false, false},
      {QEvent::KeyRelease, Qt::Key_Slash, Qt::ShiftModifier, false, false},
      {QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, false, true},
      {QEvent::KeyPress, Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier, false, true},
      {QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, false, false},
  };
  for (const auto& c : cases) {
    QKeyEvent e(c.type, c.key, c.modifiers);
    EXPECT_EQ(isShowKeyboardShortcutsKey(e), c.help) << c.key;
    EXPECT_EQ(isSearchModalKey(e), c.search) << c.key;
  }
}

class ShortcutListenersTest : public platform::testing::QtTest {};

TEST_F(ShortcutListenersTest, ShiftSlashTogglesTheDialogEvenFromATextField) {
  KeyboardShortcutsCubit cubit;
  QWidget page;
  auto* field = new QLineEdit(&page);
  new QVBoxLayout(&page);
  page.layout()->addWidget(field);
  ShowKeyboardShortcutsListener listener(&page, &cubit);
  page.show();

  QKeyEvent press(QEvent::KeyPress, Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
  QApplication::sendEvent(field, &press);
  pumpEvents();
  auto* dialog = KeyboardShortcutsHelpDialog::shownFor(&page);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(field->text().isEmpty());  // the key was taken, not typed

  // The open dialog follows the registry.
  cubit.registerContext(Viewer3dKeyboardShortcuts::context());
  pumpEvents();
  EXPECT_EQ(dialog->findChildren<QWidget*>(QRegularExpression("^jx-keyboard-shortcuts-group-")).size(), 7);

  QKeyEvent again(QEvent::KeyPress, Qt::Key_Slash, Qt::ShiftModifier, QStringLiteral("/"));
  QApplication::sendEvent(dialog, &again);
  pumpEvents();
  EXPECT_FALSE(KeyboardShortcutsHelpDialog::isShownAlready(&page));

  QKeyEvent plain(QEvent::KeyPress, Qt::Key_Slash, Qt::NoModifier, QStringLiteral("/"));
  QApplication::sendEvent(field, &plain);
  pumpEvents();
  EXPECT_FALSE(KeyboardShortcutsHelpDialog::isShownAlready(&page));
  EXPECT_EQ(field->text(), "/");
}

TEST_F(ShortcutListenersTest, SearchKeyOpensClosesOrPassesOn) {
  QWidget page;
  bool shown = false;
  std::vector<bool> opened;
  bool full = true, pageOnly = true;
  ShowSearchModalShortcutListener listener(
      &page, SearchModalHooks{[&] { return shown; }, [&] { shown = false; },
                              [&](bool server) {
                                opened.push_back(server);
                                shown = true;
                              },
                              [&] { return full; }, [&] { return pageOnly; }});
  QKeyEvent ctrlK(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
  QKeyEvent metaK(QEvent::KeyPress, Qt::Key_K, Qt::MetaModifier);
  EXPECT_TRUE(listener.handle(ctrlK));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(listener.handle(metaK));
  EXPECT_FALSE(shown);
  full = false;
  EXPECT_TRUE(listener.handle(ctrlK));
  EXPECT_EQ(opened, (std::vector<bool>{true, false}));
  shown = false;
  pageOnly = false;
  EXPECT_FALSE(listener.handle(ctrlK));
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
}  // namespace varnook
