#include "varnook/common/readme/readme_editor.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "platform/async/detached.h"
#include "platform/testing/qt_test_env.h"
#include "varnook/common/readme/readme_cubit.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;
using platform::testing::waitUntil;

// Stores by answering at once: the text, or a failure while `fail` is set.
class LocalReadmeCubit : public ReadmeCubit {
 public:
  using ReadmeCubit::ReadmeCubit;
  bool fail = false;

 protected:
  QCoro::Task<QString> persist(QString draft) override {
    if (fail) throw std::runtime_error("not stored");
    co_return draft;
  }
};

// The editor over a holder, rebuilt from every state the way a settings section wires it.
class ReadmeEditorTest : public platform::testing::QtTest {
 protected:
  void mount(const QString& initial) {
    cubit = std::make_unique<LocalReadmeCubit>(initial);
    ReadmeEditor::Config base;
    base.keyPrefix = "jx-dataset-readme";
    base.strings = ReadmeEditorStrings::dataset(nullptr);
    base.onDraftChanged = [this](const QString& t) { cubit->draftChanged(t); };
    base.onUseTemplate = [this] { cubit->applyTemplate("# About this dataset"); };
    base.onSave = [this] { platform::runDetached(cubit->save()); };
    base.onRevert = [this] { cubit->revert(); };
    editor = std::make_unique<ReadmeEditor>(ReadmeEditor::fromState(base, cubit->state()));
    subscription = cubit->listen([this, base](const ReadmeState& s) { editor->setConfig(ReadmeEditor::fromState(base, s)); });
    editor->resize(1000, 900);
    editor->show();
    pumpEvents(20);
  }
  void TearDown() override {
    subscription.cancel();
    editor.reset();
    if (cubit) cubit->close();
  }
  QString counter() { return editor->findChild<QLabel*>("jx-dataset-readme-count")->text(); }
  bool saveEnabled() { return static_cast<bool>(editor->saveButton()->config().action); }

  std::unique_ptr<LocalReadmeCubit> cubit;
  std::unique_ptr<ReadmeEditor> editor;
  platform::Subscription subscription;
};

TEST_F(ReadmeEditorTest, CounterAndSaveFollowTheLimit) {
  mount("");
  cubit->draftChanged(QString(65536, 'a'));
  pumpEvents(20);
  EXPECT_EQ(counter(), "65536 of 65536 characters");
  EXPECT_TRUE(saveEnabled());
  // A character outside the basic plane counts once.
  cubit->draftChanged(QString(65536, 'a') + QString::fromUcs4(U"\U0001F600"));
  pumpEvents(20);
  EXPECT_EQ(counter(), "Too long by 1 characters");
  EXPECT_FALSE(saveEnabled());
}

TEST_F(ReadmeEditorTest, PanesStackBelow900AndTheTemplateOnlyFillsAnEmptyDraft) {
  mount("");
  editor->resize(932, 900);
  pumpEvents(20);
  EXPECT_TRUE(editor->panesSideBySide());
  editor->resize(931, 900);
  pumpEvents(20);
  EXPECT_FALSE(editor->panesSideBySide());
  auto* useTemplate = editor->findChild<ostrel_ui_kit::UIKitButton*>("jx-dataset-readme-use-template");
  ASSERT_NE(useTemplate, nullptr);
  EXPECT_TRUE(useTemplate->isVisible());
  useTemplate->config().action();
  pumpEvents(20);
  EXPECT_EQ(editor->input()->toPlainText(), "# About this dataset");
  EXPECT_FALSE(useTemplate->isVisible());
  // White space only: no template offered, yet nothing to preview.
  editor->input()->setPlainText("   ");
  pumpEvents(ReadmeEditor::kPreviewDelayMs + 100);
  EXPECT_FALSE(useTemplate->isVisible());
  auto* empty = editor->findChild<QLabel*>("jx-dataset-readme-preview-content");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->text(), "Nothing to preview yet");
}

TEST_F(ReadmeEditorTest, AFailedSaveShowsRetryAndRevertClearsIt) {
  mount("saved text");
  EXPECT_FALSE(editor->revertButton()->isVisible());
  editor->input()->setPlainText("edited");
  pumpEvents(20);
  EXPECT_TRUE(editor->revertButton()->isVisible());
  cubit->fail = true;
  editor->saveButton()->config().action();
  ASSERT_TRUE(waitUntil([&] { return !cubit->state().saveInProgress && cubit->state().hasError(); }));
  pumpEvents(20);
  EXPECT_TRUE(editor->errorRow()->isVisible());
  EXPECT_EQ(editor->input()->toPlainText(), "edited");
  editor->revertButton()->config().action();
  pumpEvents(20);
  EXPECT_FALSE(editor->errorRow()->isVisible());
  EXPECT_FALSE(editor->revertButton()->isVisible());
  EXPECT_EQ(editor->input()->toPlainText(), "saved text");
}

TEST_F(ReadmeEditorTest, TypingKeepsTheCursor) {
  mount("");
  editor->input()->setFocus();
  QTest::keyClicks(editor->input(), "abc");
  pumpEvents(20);
  EXPECT_EQ(cubit->state().draft, "abc");
  EXPECT_EQ(editor->input()->textCursor().position(), 3);
}

}  // namespace
}  // namespace varnook
