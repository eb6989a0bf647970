#include "ostrel_ui_kit/components/platform_specific/web/input/ui_kit_web_form_field.h"

#include <QApplication>
#include <QDropEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/upload/ui_kit_web_local_upload.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using FormFieldTest = OsThemeTest<false>;

// The toolkit delivers drops only during a real drag; the handler is called as it would be.
struct DropTarget : UIKitWebLocalUpload {
  using UIKitWebLocalUpload::dropEvent;
  using UIKitWebLocalUpload::UIKitWebLocalUpload;
};

TEST_F(FormFieldTest, FrameStacksTitleDescriptionAndInput) {
  auto* input = new QLineEdit;
  UIKitWebFormFieldFrame plain({.title = QString("Dataset name"), .child = input});
  plain.resize(400, 200);
  plain.show();
  pumpEvents(0);
  auto* title = static_cast<UIKitFormFieldTitle*>(plain.titleWidget());
  EXPECT_EQ(title->shownText(), "DATASET NAME");
  EXPECT_EQ(input->geometry().top() - title->geometry().bottom() - 1, 8);
  EXPECT_EQ(plain.layout()->contentsMargins().bottom(), 32);
  UIKitWebFormFieldFrame described({.title = QString("Name"), .description = QString("Shown to members"),
                                    .child = new QLineEdit});
  described.resize(400, 200);
  described.show();
  pumpEvents(0);
  ASSERT_NE(described.descriptionLabel(), nullptr);
  EXPECT_EQ(described.descriptionLabel()->geometry().top() - described.titleWidget()->geometry().bottom() - 1, 2);
}

TEST_F(FormFieldTest, ErrorLooksRedFocusedOrNot) {
  UIKitWebControlledTextFromField field({.errorText = QString("Required")});
  field.show();
  pumpEvents(0);
  EXPECT_EQ(field.borderColor(), kOsErrorRed);
  field.editor()->setFocus();
  pumpEvents(0);
  EXPECT_EQ(field.borderColor(), kOsErrorRed);
  EXPECT_TRUE(field.errorLabel()->isVisible());
  EXPECT_EQ(field.errorLabel()->text(), "Required");
  field.setErrorText(std::nullopt);
  EXPECT_FALSE(field.errorLabel()->isVisible());
  EXPECT_NE(field.borderColor(), kOsErrorRed);
}

TEST_F(FormFieldTest, PasswordsStayOnOneLine) {
  UIKitWebControlledTextFromField secret({.obscureText = true, .lines = 4});
  EXPECT_FALSE(secret.isMultiLine());
  EXPECT_EQ(static_cast<QLineEdit*>(secret.editor())->echoMode(), QLineEdit::Password);
  UIKitWebControlledTextFromField notes({.lines = 4});
  EXPECT_TRUE(notes.isMultiLine());
}

TEST_F(FormFieldTest, TypingFiltersAndReports) {
  std::vector<QString> changes;
  QString submitted;
  UIKitWebControlledTextFromField field({.onChanged = [&](const QString& t) { changes.push_back(t); },
                                         .onFieldSubmitted = [&](const QString& t) { submitted = t; },
                                         .validator = new QIntValidator(0, 999), .lines = 1});
  field.show();
  pumpEvents(0);
  QTest::keyClicks(field.editor(), "4a2");
  QTest::keyClick(field.editor(), Qt::Key_Return);
  EXPECT_EQ(field.text(), "42");
  EXPECT_EQ(changes.back(), "42");
  EXPECT_EQ(submitted, "42");
  // The usual editing shortcuts of the platform: select all and delete.
  QTest::keyClick(field.editor(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field.editor(), Qt::Key_Backspace);
  EXPECT_EQ(field.text(), "");
}

TEST_F(FormFieldTest, DropdownReportsTheChosenValue) {
  std::vector<int> chosen;
  UIKitWebDropdownButtonFormField<int> field(
      {.onChanged = [&](const int& v) { chosen.push_back(v); }, .value = 20,
       .items = {{"Low", 10}, {"Medium", 20}, {"High", 30}}});
  EXPECT_EQ(field.combo()->currentIndex(), 1);
  EXPECT_FALSE(field.errorLabel()->isVisibleTo(&field));
  field.combo()->activated(2);
  EXPECT_EQ(chosen, (std::vector<int>{30}));
}

TEST_F(FormFieldTest, UploadListsTypesAndTakesOnlyMatchingLocalFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto touch = [&](const QString& name) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return QUrl::fromLocalFile(f.fileName());
  };
  const QUrl jpg = touch("a.JPG");
  const QUrl txt = touch("notes.txt");
  const QUrl remote("https://example.invalid/b.jpg");
  const QUrl missing = QUrl::fromLocalFile(dir.filePath("gone.png"));
  EXPECT_EQ(uiKitAcceptedDroppedFiles({jpg, txt, remote, missing}, {"jpg", "png"}), QStringList{jpg.toLocalFile()});
  EXPECT_EQ(uiKitAcceptedDroppedFiles({txt}, {}), QStringList{txt.toLocalFile()});

  QStringList dropped;
  int picks = 0;
  DropTarget upload({"jpg", "png"}, [&] { ++picks; }, [&](const QStringList& p) { dropped = p; });
  EXPECT_EQ(upload.typesText(), "Supported Filetypes: jpg, png");
  upload.resize(600, 300);
  upload.show();
  pumpEvents(0);
  QTest::mouseClick(&upload, Qt::LeftButton, {}, QPoint(300, 100));
  EXPECT_EQ(picks, 1);
  QMimeData mime;
  mime.setUrls({jpg, txt});
  QDropEvent drop(QPointF(300, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  upload.dropEvent(&drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(dropped, QStringList{jpg.toLocalFile()});
}

}  // namespace
