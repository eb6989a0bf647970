#include "annotation_editor/src/editor_3d/widgets/visualization_mode_selection_modal.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScrollArea>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace annotation_editor {

using ostrel_ui_kit::UIKitColor;

std::vector<VisualizationModePtr> visualizationModeChoices(const VisualizationSettings& settings) {
  std::vector<VisualizationModePtr> out;
  for (const auto& mode : settings.availableVisualizationModes()) {
    if (!std::dynamic_pointer_cast<const PanopticVisualizationMode>(mode)) out.push_back(mode);
  }
  return out;
}

VisualizationModePtr selectedVisualizationModeChoice(const VisualizationSettings& settings) {
  const auto& current = settings.visualizationMode();
  if (!std::dynamic_pointer_cast<const PanopticVisualizationMode>(current)) return current;
  for (const auto& mode : settings.availableVisualizationModes()) {
    if (std::dynamic_pointer_cast<const LabelVisualizationMode>(mode)) return mode;
  }
  return nullptr;
}

namespace {

QWidget* headerButton(QWidget* owner, std::optional<char32_t> glyph, std::function<void()> action) {
  ostrel_ui_kit::UIKitButtonTypeIcon::Config config;
  if (glyph) {
    config.icon = new ostrel_ui_kit::OsIconView(
        ostrel_ui_kit::UIKitIcon::fromCodePoint(*glyph, ostrel_ui_kit::UIKitIconFamily::light), 20,
        UIKitColor::getTextColor(owner));
  }
  config.action = std::move(action);
  config.width = 48;
  config.height = 48;
  return new ostrel_ui_kit::UIKitButtonTypeIcon(config);
}

}  // namespace

VisualizationModeSelectionModal::VisualizationModeSelectionModal(Viewer3dControllerCubit& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* header = new QHBoxLayout;
  header->addWidget(headerButton(this, std::nullopt, [] {}));
  auto* title = ostrel_ui_kit::osMakeLabel(QStringLiteral("Change visualization"), ostrel_ui_kit::UIKitTheme::osHeading4(),
                                           UIKitColor::getTextColor(this));
  header->addStretch(1);
  header->addWidget(title);
  header->addStretch(1);
  header->addWidget(headerButton(this, char32_t(0xF00D), [this] { close(); }));
  outer->addLayout(header);
  auto* list = new QWidget;
  choices_ = new QVBoxLayout(list);
  choices_->setContentsMargins(16, 0, 16, 16);
  auto* scroll = new QScrollArea;
  scroll->setWidget(list);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->viewport()->setAutoFillBackground(false);
  list->setAutoFillBackground(false);
  outer->addWidget(scroll);
  group_ = new QButtonGroup(this);
  subscription_ = controller_.listen([this](const auto&) { rebuildChoices(); });
  rebuildChoices();
}

VisualizationModeSelectionModal* VisualizationModeSelectionModal::showAsModalBottomSheet(QWidget* context,
                                                                                       Viewer3dControllerCubit& controller) {
  QWidget* host = context ? context->window() : nullptr;
  auto* sheet = new VisualizationModeSelectionModal(controller, host);
  const int width = host ? std::min(480, host->width() - 32) : 480;
  sheet->resize(width, std::min(sheet->sizeHint().height(), host ? host->height() - 16 : 600));
  if (host) sheet->move((host->width() - sheet->width()) / 2, host->height() - sheet->height() - 16);
  sheet->show();
  sheet->raise();
  return sheet;
}

void VisualizationModeSelectionModal::rebuildChoices() {
  const auto& settings = controller_.state().visualizationSettings;
  const auto selected = selectedVisualizationModeChoice(settings);
  // Rows are built again only when the offered modes are replaced; the selection follows always.
  if (settings.availableVisualizationModes() != availableSeen_) {
    availableSeen_ = settings.availableVisualizationModes();
    for (auto* button : group_->buttons()) {
      group_->removeButton(button);
      delete button;
    }
    shown_ = visualizationModeChoices(settings);
    const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
    for (std::size_t i = 0; i < shown_.size(); ++i) {
      auto* radio = new QRadioButton(QString::fromUtf8(shown_[i]->title()));
      radio->setFont(ostrel_ui_kit::UIKitTheme::osBodyRegular().toFont());
      QPalette pal = radio->palette();
      pal.setColor(QPalette::Highlight, QColor::fromRgba(tokens.brand));
      pal.setColor(QPalette::WindowText, QColor::fromRgba(UIKitColor::getTextColor(this)));
      radio->setPalette(pal);
      group_->addButton(radio, static_cast<int>(i));
      choices_->addWidget(radio);
      QObject::connect(radio, &QRadioButton::clicked, this, [this, i] { choose(static_cast<int>(i)); });
    }
  }
  group_->setExclusive(false);
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    group_->button(static_cast<int>(i))->setChecked(selected && shown_[i] == selected);
  }
  group_->setExclusive(true);
}

std::vector<QString> VisualizationModeSelectionModal::rowLabels() const {
  std::vector<QString> out;
  for (const auto& mode : shown_) out.push_back(QString::fromUtf8(mode->title()));
  return out;
}

int VisualizationModeSelectionModal::checkedRow() const { return group_->checkedId(); }

void VisualizationModeSelectionModal::choose(int row) {
  if (row >= 0 && row < static_cast<int>(shown_.size())) controller_.changeVisualizationMode(shown_[row]);
  close();
}

void VisualizationModeSelectionModal::close() {
  subscription_.cancel();
  hide();
  deleteLater();
}

void VisualizationModeSelectionModal::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), 4, 4);
  p.fillPath(card, QColor::fromRgba(UIKitColor::getAppCardColor(this)));
}

}  // namespace annotation_editor
