#include "varnook/ui_scale/panel_scale_settings_view.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/texts_for.h"
#include "varnook/ui_scale/chrome_scale.h"
#include "varnook/ui_scale/scaled_region.h"
#include "varnook/ui_scale/ui_scale_cubit.h"

namespace varnook {

namespace {
const QString kAutomatic = QStringLiteral("automatic");
}

PanelScaleSettingsView::PanelScaleSettingsView(std::shared_ptr<UiScaleCubit> cubit, QWidget* parent)
    : QWidget(parent), cubit_(std::move(cubit)) {
  setObjectName("jx-panel-scale-settings");
  if (!cubit_) {
    setFixedSize(0, 0);
    hide();
    return;
  }
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  const QRgb text = ostrel_ui_kit::UIKitColor::getTextColor(this);
  const i18n::S& texts = textsFor(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(4);
  title_ = ostrel_ui_kit::osMakeLabel(texts.homeButtonUiScaleTitle(), tokens.subtitle, text, this);
  title_->setObjectName("jx-ui-scale-title");
  column->addWidget(title_);
  auto* group = new QButtonGroup(this);
  const auto addRadio = [&](const QString& value, const QString& key, const QString& label) {
    auto* radio = new QRadioButton(label, this);
    radio->setObjectName(key);
    radio->setFont(ostrel_ui_kit::UIKitTheme::osBodyExtraSmall().toFont());
    QPalette pal = radio->palette();
    // Fusion draws the checked dot and the focus ring in these roles.
    pal.setColor(QPalette::Highlight, QColor::fromRgba(tokens.brand));
    pal.setColor(QPalette::Text, QColor::fromRgba(tokens.brand));
    pal.setColor(QPalette::WindowText, QColor::fromRgba(text));
    radio->setPalette(pal);
    group->addButton(radio);
    radios_[value] = radio;
    column->addWidget(radio);
    connect(radio, &QRadioButton::toggled, this, [this, value](bool on) {
      if (on) choose(value);
    });
  };
  addRadio(kAutomatic, "jx-ui-scale-preset-radio-auto", texts.homeButtonUiScaleAutomatic());
  for (double preset : kUiScalePresets) {
    const QString label = QString::number(uiScalePresetLabel(preset));
    addRadio(label, "jx-ui-scale-preset-radio-" + label, label + "%");
  }
  automaticLabel_ = texts.homeButtonUiScaleAutomatic();
  subscription_ = cubit_->listen([this](const std::optional<double>& state) { update(state); });
  update(cubit_->state());
}

QString PanelScaleSettingsView::selectedValue() const {
  for (const auto& [value, radio] : radios_) {
    if (radio->isChecked()) return value;
  }
  return {};
}

QRadioButton* PanelScaleSettingsView::radio(const QString& value) const {
  auto it = radios_.find(value);
  return it == radios_.end() ? nullptr : it->second;
}

void PanelScaleSettingsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The automatic percentage depends on the window this view now sits in.
  if (cubit_) update(cubit_->state());
}

void PanelScaleSettingsView::update(const std::optional<double>& state) {
  const double current = resolveChromeScale(state, chromeWindowSizeOf(this), chromeTextScaleFactor());
  const long percent = std::isfinite(current) ? std::lround(current * 100) : 100;
  radios_[kAutomatic]->setText(automaticLabel_ + " (" + QString::number(percent) + "%)");
  const QString selected = state ? QString::number(uiScalePresetLabel(*state)) : kAutomatic;
  updating_ = true;
  if (QRadioButton* r = radio(selected)) r->setChecked(true);
  updating_ = false;
}

void PanelScaleSettingsView::choose(const QString& value) {
  if (updating_ || !cubit_) return;
  if (value == kAutomatic) {
    cubit_->setAutomatic();
    return;
  }
  for (double preset : kUiScalePresets) {
    if (QString::number(uiScalePresetLabel(preset)) == value) {
      cubit_->setScale(preset);
      return;
    }
  }
}

}  // namespace varnook
