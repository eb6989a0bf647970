#include "annotation_editor/src/editor/widgets/image_brightness_and_contrast_controls.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/platform_specific/web/icon_button/ui_kit_icon_button.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace annotation_editor {

using ostrel_common::ImageColorPreset;
using ostrel_common::ImageColorTransformationCubitState;
using ostrel_ui_kit::UIKitColor;

namespace {
constexpr int kSliderSteps = 1000;
constexpr char32_t kResetIcon = 0xF0E2;

QString label(const ImageColorControlsTexts& t, ImageParam p) {
  switch (p) {
    case ImageParam::brightness: return t.brightness;
    case ImageParam::contrast: return t.contrast;
    case ImageParam::gamma: return t.gamma;
    case ImageParam::saturation: return t.saturation;
    case ImageParam::exposure: return t.exposure;
    case ImageParam::shadows: return t.shadows;
    case ImageParam::highlights: return t.highlights;
  }
  return {};
}

const ImageParamSliderDef& sliderDefOf(ImageParam p) {
  for (const auto& def : imageParamSliders()) {
    if (def.param == p) return def;
  }
  return imageParamSliders().front();
}

int toSteps(const ImageParamSliderDef& def, double value) {
  const double f = (std::clamp(value, def.min, def.max) - def.min) / (def.max - def.min);
  return static_cast<int>(std::lround(f * kSliderSteps));
}

double fromSteps(const ImageParamSliderDef& def, int steps) {
  return def.min + (def.max - def.min) * steps / static_cast<double>(kSliderSteps);
}
}  // namespace

const std::array<ImageParamSliderDef, 7>& imageParamSliders() {
  static const std::array<ImageParamSliderDef, 7> sliders{{
      {ImageParam::brightness, "Brightness", 0xE0C9, -1, 1, 0},
      {ImageParam::contrast, "Contrast", 0xF042, -1, 1, 0},
      {ImageParam::gamma, "Gamma", 0xF83E, 0.2, 3, 1},
      {ImageParam::saturation, "Saturation", 0xF53F, -1, 1, 0},
      {ImageParam::exposure, "Exposure", 0xE2DF, -1, 1, 0},
      {ImageParam::shadows, "Shadows", 0xF186, -1, 1, 0},
      {ImageParam::highlights, "Highlights", 0xF185, -1, 1, 0},
  }};
  return sliders;
}

double imageParamValue(const ImageColorTransformationCubitState& s, ImageParam p) {
  switch (p) {
    case ImageParam::brightness: return s.brightness;
    case ImageParam::contrast: return s.contrast;
    case ImageParam::gamma: return s.gamma;
    case ImageParam::saturation: return s.saturation;
    case ImageParam::exposure: return s.exposure;
    case ImageParam::shadows: return s.shadows;
    case ImageParam::highlights: return s.highlights;
  }
  return 0;
}

bool imageParamResettable(double value, double defaultValue) { return std::abs(value - defaultValue) >= 0.001; }

struct ImageBrightnessAndContrastControls::Private {
  std::shared_ptr<ostrel_common::ImageColorTransformationCubit> cubit;  // the one the panel was made for
  std::map<ImageParam, QSlider*> sliders;
  std::map<ImageParam, QWidget*> resets;
};

ImageBrightnessAndContrastControls::ImageBrightnessAndContrastControls(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), d_(new Private) {
  d_->cubit = config_.cubit;
  setObjectName("ImageBrightnessAndContrastControls");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // Presets.
  auto* presetRow = new QWidget;
  auto* presets = new QHBoxLayout(presetRow);
  presets->setContentsMargins(0, 0, 0, 0);
  presets->setSpacing(8);
  const std::pair<ImageColorPreset, QString> presetTexts[] = {
      {ImageColorPreset::none, config_.texts.presetDefault},
      {ImageColorPreset::dayScene, config_.texts.presetDayScene},
      {ImageColorPreset::nightScene, config_.texts.presetNightScene},
      {ImageColorPreset::lowLight, config_.texts.presetLowLight},
      {ImageColorPreset::highContrast, config_.texts.presetHighContrast},
  };
  for (const auto& [preset, text] : presetTexts) {
    ostrel_ui_kit::UIKitChip::Config chip;
    chip.label = text;
    chip.color = UIKitColor::getWebProjectBlockColor(this);
    chip.bordered = true;
    chip.borderColor = UIKitColor::getBorder2(this);
    chip.textColor = UIKitColor::getTextColor(this);
    chip.padding = QMarginsF(12, 6, 12, 6);
    chip.borderRadius = 8;
    chip.onTap = [this, preset = preset] { applyPreset(preset); };
    auto* presetChip = new ostrel_ui_kit::UIKitChip(chip);
    // The row scrolls sideways rather than squeezing the chips.
    presetChip->setMinimumSize(presetChip->sizeHint());
    presets->addWidget(presetChip);
  }
  presets->addStretch(1);
  auto* presetScroll = new QScrollArea;
  presetScroll->setWidget(presetRow);
  presetScroll->setWidgetResizable(true);
  presetScroll->setFrameShape(QFrame::NoFrame);
  presetScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  presetScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  presetScroll->setFixedHeight(presetRow->sizeHint().height() + presetScroll->horizontalScrollBar()->sizeHint().height());
  presetScroll->setStyleSheet("background: transparent;");
  column->addWidget(presetScroll);
  column->addSpacing(8);

  // Sliders.
  const QRgb brand = ostrel_ui_kit::OstrelTokenTheme::of(this).brandPalette.primary;
  const QRgb text = UIKitColor::getTextColor(this);
  for (const auto& def : imageParamSliders()) {
    auto* row = new QWidget;
    row->setObjectName(def.key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    ostrel_ui_kit::UIKitIconButton::Config icon;
    icon.icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(def.icon, ostrel_ui_kit::UIKitIconFamily::light);
    icon.color = text;
    icon.size = 16;
    icon.tooltip = label(config_.texts, def.param);
    line->addWidget(new ostrel_ui_kit::UIKitIconButton(icon));
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, kSliderSteps);
    slider->setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal { background: %1; border-radius: 2px; }"
                                         "QSlider::groove:horizontal { height: 4px; background: %2; border-radius: 2px; }"
                                         "QSlider::handle:horizontal { background: %1; width: 14px; margin: -5px 0; border-radius: 7px; }")
                              .arg(QColor::fromRgba(brand).name(), QColor::fromRgba(UIKitColor::getBorder2(this)).name()));
    connect(slider, &QSlider::valueChanged, this, [this, def](int steps) { setParam(def.param, fromSteps(def, steps)); });
    line->addWidget(slider, 1);
    ostrel_ui_kit::UIKitIconButton::Config reset;
    reset.icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(kResetIcon, ostrel_ui_kit::UIKitIconFamily::light);
    reset.color = text;
    reset.size = 14;
    reset.onPressed = [this, param = def.param] { resetParam(param); };
    auto* resetButton = new ostrel_ui_kit::UIKitIconButton(reset);
    line->addWidget(resetButton);
    column->addWidget(row);
    d_->sliders[def.param] = slider;
    d_->resets[def.param] = resetButton;
  }
  column->addSpacing(8);

  if (d_->cubit) {
    onState(d_->cubit->state());
    subscription_ = d_->cubit->listen([this](const ImageColorTransformationCubitState& s) { onState(s); });
  }
}

ImageBrightnessAndContrastControls::~ImageBrightnessAndContrastControls() = default;

void ImageBrightnessAndContrastControls::onState(const ImageColorTransformationCubitState& state) {
  for (const auto& def : imageParamSliders()) {
    const double value = imageParamValue(state, def.param);
    QSlider* slider = d_->sliders[def.param];
    const QSignalBlocker block(slider);
    slider->setValue(toSteps(def, value));
    d_->resets[def.param]->setEnabled(imageParamResettable(value, def.defaultValue));
  }
}

bool ImageBrightnessAndContrastControls::gate() const {
  if (config_.allowsAction && !config_.allowsAction()) return false;
  if (!d_->cubit || d_->cubit->isClosed() || d_->cubit != config_.cubit) return false;
  return !config_.canInteract || config_.canInteract();
}

bool ImageBrightnessAndContrastControls::setParam(ImageParam param, double value) {
  if (!gate()) return false;
  auto& c = *d_->cubit;
  switch (param) {
    case ImageParam::brightness: c.setBrightness(value); break;
    case ImageParam::contrast: c.setContrast(value); break;
    case ImageParam::gamma: c.setGamma(value); break;
    case ImageParam::saturation: c.setSaturation(value); break;
    case ImageParam::exposure: c.setExposure(value); break;
    case ImageParam::shadows: c.setShadows(value); break;
    case ImageParam::highlights: c.setHighlights(value); break;
  }
  return true;
}

bool ImageBrightnessAndContrastControls::resetParam(ImageParam param) {
  return setParam(param, sliderDefOf(param).defaultValue);
}

bool ImageBrightnessAndContrastControls::applyPreset(ImageColorPreset preset) {
  if (!gate()) return false;
  d_->cubit->applyPreset(preset);
  return true;
}

QSlider* ImageBrightnessAndContrastControls::slider(ImageParam param) const { return d_->sliders.at(param); }
QWidget* ImageBrightnessAndContrastControls::resetButton(ImageParam param) const { return d_->resets.at(param); }

namespace {
// The sheet: first background, top corners rounded by 24, a one-pixel border inside.
class BottomSheetFrame : public QDialog {
 public:
  explicit BottomSheetFrame(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
    shape.moveTo(r.bottomLeft());
    shape.lineTo(r.left(), r.top() + 24);
    shape.quadTo(r.topLeft(), QPointF(r.left() + 24, r.top()));
    shape.lineTo(r.right() - 24, r.top());
    shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + 24));
    shape.lineTo(r.bottomRight());
    shape.closeSubpath();
    p.fillPath(shape, QColor::fromRgba(UIKitColor::getBackground1(this)));
    p.setPen(QPen(QColor::fromRgba(UIKitColor::getBorder2(this)), 1));
    p.drawPath(shape);
  }
};
}  // namespace

void ImageBrightnessAndContrastControls::showAsBottomSheet(QWidget* host, Config config) {
  if (!host || (config.allowsAction && !config.allowsAction())) return;
  if (!config.cubit || config.cubit->isClosed()) return;
  QPointer<QWidget> hostGuard(host);
  const auto cubit = config.cubit;
  const auto hostCanInteract = config.canInteract;
  BottomSheetFrame sheet(host->window());
  QPointer<QDialog> sheetGuard(&sheet);
  // Changes count only while the host is still there with the same state holder and the sheet
  // is still open.
  config.canInteract = [hostGuard, sheetGuard, cubit, hostCanInteract] {
    return hostGuard && sheetGuard && sheetGuard->isVisible() && !cubit->isClosed() &&
           (!hostCanInteract || hostCanInteract());
  };
  auto* layout = new QVBoxLayout(&sheet);
  layout->setContentsMargins(16, 16, 16, 8);
  layout->addWidget(new ImageBrightnessAndContrastControls(std::move(config)));
  const QWidget* window = host->window();
  const int width = std::min(window->width(), 560);
  sheet.resize(width, sheet.sizeHint().height());
  const QPoint bottom = window->mapToGlobal(QPoint((window->width() - width) / 2, window->height() - sheet.height()));
  sheet.move(bottom);
  sheet.exec();
}

}  // namespace annotation_editor
