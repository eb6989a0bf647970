#include "varnook/common/views/file_pick_view.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include "ostrel_ui_kit/components/platform_specific/web/dropdown_menu/ui_kit_web_dropdown_menu.h"
#include "platform/testing/task_runner.h"

namespace varnook::common {
namespace {

using platform::testing::run;

TEST(FilePickView, OffersJsonOnlyAndHandsOverWhatWasPicked) {
  EXPECT_EQ(filePickExtensions({{MediaTypeKind::application, "png"}}), QStringList{"json"});
  EXPECT_EQ(filePickExtensions({{MediaTypeKind::application, "JSON"}, {MediaTypeKind::application, "csv"}}), QStringList{"json"});

  std::optional<std::vector<SelectedFile::Picked>> answer;
  QStringList asked;
  int calls = 0;
  std::vector<SelectedFile> got;
  FilePickView view({{MediaTypeKind::application, "csv"}}, [&](std::vector<SelectedFile> files) { ++calls; got = std::move(files); },
                    [&](const QStringList& extensions) {
                      asked = extensions;
                      return answer;
                    });
  EXPECT_NE(view.findChild<QWidget*>("jx-common-file-picker"), nullptr);
  view.pick();  // cancelled
  answer = std::vector<SelectedFile::Picked>{};
  view.pick();  // nothing picked
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(asked, QStringList{"json"});

  QTemporaryFile onDisk;
  ASSERT_TRUE(onDisk.open());
  onDisk.write("{\"a\":1}");
  onDisk.flush();
  answer = std::vector<SelectedFile::Picked>{{.name = "delivered.json", .size = 2, .bytes = QByteArray("{}")},
                                             {.name = "disk.json", .size = 7, .path = onDisk.fileName()},
                                             {.name = "nothing.json"}};
  view.pick();
  ASSERT_EQ(calls, 1);
  ASSERT_EQ(got.size(), 3u);
  const QByteArray expected[] = {"{}", "{\"a\":1}", ""};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(run(got[i].bytes()), expected[i]);
    auto stream = run(got[i].openStream());
    EXPECT_EQ(stream->readAll(), expected[i]);
  }
  EXPECT_EQ(run(got[1].size()), 7);
  EXPECT_THROW(run(pickFolderFiles()), UnsupportedFileSelection);
  EXPECT_THROW(run(pickBrowserFiles()), UnsupportedFileSelection);
}

TEST(ButtonWithDropdown, MenuOnlyWithItemsAndItsEmptyEntryDoesNothing) {
  int pressed = 0;
  ButtonWithDropdown plain([&] { ++pressed; }, "Export", 40, 120, {});
  EXPECT_EQ(plain.menu(), nullptr);

  std::vector<QString> chosen;
  ButtonWithDropdown split([] {}, "Export", 40, 120, {{"csv", "As CSV"}, {"json", "As JSON"}},
                           [&](const QString& value) { chosen.push_back(value); });
  auto* menu = dynamic_cast<ostrel_ui_kit::UIKitWebDropdownMenuBase*>(split.menu());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->shownLabel().isEmpty());
  menu->pressItem(0);
  menu->pressItem(2);
  EXPECT_EQ(chosen, std::vector<QString>{"json"});
}

}  // namespace
}  // namespace varnook::common
