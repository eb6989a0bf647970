#include "varnook/common/views/file_pick_view.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/platform_specific/web/dropdown_menu/ui_kit_web_dropdown_menu.h"
#include "ostrel_ui_kit/components/platform_specific/web/upload/ui_kit_web_local_upload.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace varnook::common {

QStringList filePickExtensions(const std::vector<MediaType>& mediaTypes) {
  QStringList out;
  for (const auto& type : mediaTypes) {
    const QString subtype = QString::fromStdString(type.subtype).toLower();
    if (subtype == QLatin1String("json")) out << subtype;
  }
  if (out.isEmpty()) out << QStringLiteral("json");
  return out;
}

FilePicker systemFilePicker() {
  return [](const QStringList& extensions) -> std::optional<std::vector<SelectedFile::Picked>> {
    QStringList patterns;
    for (const auto& e : extensions) patterns << QStringLiteral("*.") + e;
    const QString path =
        QFileDialog::getOpenFileName(nullptr, QString(), QString(), QStringLiteral("(%1)").arg(patterns.join(' ')));
    if (path.isEmpty()) return std::nullopt;
    const QFileInfo info(path);
    return std::vector<SelectedFile::Picked>{{.name = info.fileName(), .size = info.size(), .path = path}};
  };
}

FilePickView::FilePickView(std::vector<MediaType> mediaTypes, FilePickCallback callback, FilePicker picker,
                           QWidget* parent)
    : QWidget(parent),
      extensions_(filePickExtensions(mediaTypes)),
      callback_(std::move(callback)),
      picker_(std::move(picker)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* area = new ostrel_ui_kit::UIKitWebLocalUpload(extensions_, [this] { pick(); }, nullptr, this);
  area->setObjectName(QStringLiteral("jx-common-file-picker"));
  area->setCursor(Qt::PointingHandCursor);
  layout->addWidget(area);
}

void FilePickView::pick() {
  if (!picker_) return;
  auto picked = picker_(extensions_);
  if (!picked || picked->empty()) return;
  std::vector<SelectedFile> files;
  for (auto& p : *picked) files.emplace_back(std::move(p));
  if (!files.empty() && callback_) callback_(std::move(files));
}

namespace {

class Divider : public QWidget {
 public:
  Divider(double height, QWidget* parent) : QWidget(parent) { setFixedSize(1, qRound(height)); }
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(0xFF9C9FA6)); }
};

}  // namespace

ButtonWithDropdown::ButtonWithDropdown(std::function<void()> onPressed, QString label, double height, double width,
                                       std::vector<Item> items, std::function<void(const QString&)> onSelected,
                                       QWidget* parent)
    : QWidget(parent) {
  using ostrel_ui_kit::UIKitColor;
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const QRgb card = UIKitColor::getAppCardColor(this);
  layout->addWidget(ostrel_ui_kit::makeUIKitButtonTypeOne({.action = std::move(onPressed),
                                                           .label = std::move(label),
                                                           .width = width,
                                                           .height = height,
                                                           .fillColor = card,
                                                           .borderColor = qRgba(0, 0, 0, 0),
                                                           .enabled = true},
                                                          this));
  if (!items.empty()) {
    layout->addWidget(new Divider(height, this));
    // A first, empty entry keeps the trigger without a label.
    using Menu = ostrel_ui_kit::UIKitWebDropdownMenu<std::optional<QString>>;
    std::vector<Menu::Item> entries{{std::nullopt, QString()}};
    for (auto& item : items) entries.push_back({std::move(item.value), std::move(item.label)});
    QColor hover = QColor::fromRgba(card);
    hover.setAlphaF(0.8f);
    Menu::Look look{.width = 50,
                    .height = height,
                    .menuWidth = 400,
                    .labelAlignment = Qt::AlignLeft,
                    .backgroundColor = card,
                    .radius = 0,
                    .hoverColor = hover.rgba()};
    menu_ = new Menu(std::move(entries), std::nullopt, look,
                     [onSelected = std::move(onSelected)](const std::optional<QString>& value, int) {
                       if (value && onSelected) onSelected(*value);
                     },
                     this);
    layout->addWidget(menu_);
  }
  setFixedHeight(qRound(height));
}

}  // namespace varnook::common
