#include "ostrel_common/unified_timeline/frame_jump_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;

FrameJumpDialog::FrameJumpDialog(const QString& initialText, std::function<std::optional<QString>(std::int64_t)> validate,
                                 QWidget* parent)
    : QDialog(parent), validate_(std::move(validate)) {
  setModal(true);
  setFixedWidth(200);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor::fromRgba(UIKitColor::getAppToolbarColor(this)));
  setPalette(pal);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);
  column->addWidget(osMakeLabel(QStringLiteral("Go to frame"), UIKitTheme::osLabelSmall(), UIKitColor::getTextColor(this), this));
  column->addSpacing(10);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  field_ = new QLineEdit(initialText, this);
  field_->setFixedHeight(32);
  // Digits only.
  field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field_));
  field_->selectAll();
  row->addWidget(field_, 1);
  auto* go = new UIKitButton({.size = UIKitButtonSize::sm,
                              .icon = UIKitIconFromString::get(QStringLiteral("lightArrowRight")),
                              .action = [this] { submit(); },
                              .customColor = 0xFFA422E1},
                             this);
  go->setFixedSize(32, 32);
  row->addWidget(go);
  column->addLayout(row);
  error_ = new QLabel(this);
  QPalette errorPal = error_->palette();
  errorPal.setColor(QPalette::WindowText, QColor::fromRgba(0xFFBC2929));
  error_->setPalette(errorPal);
  QFont f = error_->font();
  f.setPixelSize(11);
  error_->setFont(f);
  error_->setWordWrap(true);
  error_->hide();
  column->addSpacing(6);
  column->addWidget(error_);
  connect(field_, &QLineEdit::textEdited, this, [this] { error_->hide(); });
  connect(field_, &QLineEdit::returnPressed, this, [this] { submit(); });
  QTimer::singleShot(0, field_, [f = field_] { f->setFocus(); });
}

void FrameJumpDialog::submit() {
  bool ok = false;
  const std::int64_t number = field_->text().trimmed().toLongLong(&ok);
  if (!ok) return;
  if (const auto error = validate_ ? validate_(number) : std::nullopt) {
    error_->setText(*error);
    error_->show();
    field_->selectAll();
    field_->setFocus();
    return;
  }
  accepted_ = number;
  accept();
}

void FrameJumpLauncher::open(QWidget* parent, const QString& initialText) {
  if (open_) return;
  open_ = true;
  auto* dialog = new FrameJumpDialog(initialText, config_.validateFrameNumber, parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog_ = dialog;
  QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog](int) {
    open_ = false;
    if (const auto n = dialog->acceptedNumber(); n && config_.onJumpToFrame) config_.onJumpToFrame(*n);
  });
  dialog->open();
}

}  // namespace ostrel_common
