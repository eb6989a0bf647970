#include "annotation_editor/src/lidar/ground_operator_panels_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace annotation_editor {

namespace {

using ostrel_ui_kit::UIKitColor;

constexpr int kSliderResolution = 1000;

// The card every panel sits on.
QWidget* panelFrame(QWidget* parent, int maxWidth) {
  auto* frame = new QWidget(parent);
  frame->setObjectName("groundPanel");
  frame->setAutoFillBackground(true);
  QPalette palette = frame->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(UIKitColor::getAppCardColor(parent)));
  palette.setColor(QPalette::WindowText, QColor::fromRgba(UIKitColor::getTextColor(parent)));
  frame->setPalette(palette);
  frame->setMaximumWidth(maxWidth);
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(16, 8, 16, 8);
  return frame;
}

// A slider row: label, slider over [min, max], readout. `onMoved` runs while dragging,
// `onReleased` when the drag ends; both get the value.
QSlider* sliderRow(QWidget* frame, const QString& label, int labelWidth, int readoutWidth, double min, double max,
                   std::optional<int> steps, double value, std::function<QString()> readout,
                   std::function<void(double)> onMoved, std::function<void(double)> onReleased) {
  auto* row = new QHBoxLayout();
  auto* name = new QLabel(label, frame);
  name->setFixedWidth(labelWidth);
  row->addWidget(name);
  auto* slider = new QSlider(Qt::Horizontal, frame);
  const int resolution = steps.value_or(kSliderResolution);
  slider->setRange(0, resolution);
  auto toValue = [min, max, resolution](int position) { return min + (max - min) * position / resolution; };
  slider->setValue(static_cast<int>(std::lround((value - min) / (max - min) * resolution)));
  row->addWidget(slider, 1);
  auto* shown = new QLabel(readout(), frame);
  shown->setFixedWidth(readoutWidth);
  shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(shown);
  QObject::connect(slider, &QSlider::sliderMoved, frame, [=](int position) {
    onMoved(toValue(position));
    shown->setText(readout());
  });
  QObject::connect(slider, &QSlider::sliderReleased, frame, [=] {
    onReleased(toValue(slider->value()));
    shown->setText(readout());
  });
  static_cast<QVBoxLayout*>(frame->layout())->addLayout(row);
  return slider;
}

QWidget* buildBrushPanel(QWidget* parent, EditorCubit& editor, const GroundBrushSessionView& session) {
  auto* frame = panelFrame(parent, 320);
  auto model = std::make_shared<GroundBrushPanelModel>(editor, session.radius, session.strength, session.flat);
  sliderRow(frame, "Radius", 68, 64, 0.1, 20, std::nullopt, model->radius(),
            [model] { return QString::fromStdString(model->radiusReadout()); },
            [model](double v) { model->onRadiusDragged(v); }, [model](double v) { model->onRadiusDragEnded(v); });
  sliderRow(frame, "Strength", 68, 64, 0, 1, std::nullopt, model->strength(),
            [model] { return QString::fromStdString(model->strengthReadout()); },
            [model](double v) { model->onStrengthDragged(v); }, [model](double v) { model->onStrengthDragEnded(v); });
  auto* flatRow = new QHBoxLayout();
  flatRow->setContentsMargins(0, 8, 0, 8);
  auto* label = new QLabel("Flat", frame);
  label->setFixedWidth(68);
  flatRow->addWidget(label);
  auto* box = new QCheckBox(frame);
  box->setChecked(model->flat());
  QObject::connect(box, &QCheckBox::clicked, frame, [model](bool checked) { model->setFlat(checked); });
  flatRow->addWidget(box);
  auto* hint = new QLabel("lift/drop the whole circle evenly", frame);
  QFont small = hint->font();
  small.setPixelSize(12);
  hint->setFont(small);
  flatRow->addWidget(hint, 1);
  static_cast<QVBoxLayout*>(frame->layout())->addLayout(flatRow);
  return frame;
}

QWidget* buildFillPanel(QWidget* parent, EditorCubit& editor, const GroundFillSessionView& session) {
  auto* frame = panelFrame(parent, 320);
  auto model = std::make_shared<GroundFillPanelModel>(editor, session.directionCount, session.searchDistanceCells);
  sliderRow(frame, "Directions", 74, 40, 4, 32, 28, model->directions(), [model] { return QString::number(model->directions()); },
            [model](double v) { model->onDirectionsDragged(v); }, [model](double v) { model->onDirectionsDragEnded(v); });
  sliderRow(frame, "Distance", 74, 40, 8, 256, std::nullopt, model->distance(),
            [model] { return QString::number(model->distance()); }, [model](double v) { model->onDistanceDragged(v); },
            [model](double v) { model->onDistanceDragEnded(v); });
  return frame;
}

// The view owns the model, so that taking the panel away stops its debounce timer at once.
QWidget* buildAdjustPanel(QWidget* parent, const std::shared_ptr<GroundOperatorAdjustPanelModel>& owned) {
  auto* frame = panelFrame(parent, 340);
  const std::weak_ptr<GroundOperatorAdjustPanelModel> weak = owned;
  auto* model = owned.get();
  auto* title = new QLabel(QString::fromStdString(model->title()), frame);
  QFont bold = title->font();
  bold.setWeight(QFont::DemiBold);
  title->setFont(bold);
  frame->layout()->addWidget(title);
  auto with = [weak](auto action) {
    return [weak, action](auto... args) {
      if (auto live = weak.lock()) action(*live, args...);
    };
  };
  sliderRow(frame, QString::fromStdString(model->sliderLabel()), 96, 96, 0, 1, model->steps(), model->value(),
            [weak] { return weak.expired() ? QString() : QString::fromStdString(weak.lock()->readout()); },
            with([](GroundOperatorAdjustPanelModel& m, double v) { m.onDragged(v); }),
            with([](GroundOperatorAdjustPanelModel& m, double v) { m.onDragEnded(v); }));
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancel = new QPushButton("Cancel", frame);
  cancel->setFlat(true);
  QObject::connect(cancel, &QPushButton::clicked, frame, [weak] {
    if (auto live = weak.lock()) live->cancel();
  });
  buttons->addWidget(cancel);
  buttons->addSpacing(8);
  auto* apply = new QPushButton("Apply", frame);
  apply->setDefault(true);
  QObject::connect(apply, &QPushButton::clicked, frame, [weak] {
    if (auto live = weak.lock()) live->apply();
  });
  buttons->addWidget(apply);
  static_cast<QVBoxLayout*>(frame->layout())->addLayout(buttons);
  return frame;
}

}  // namespace

GroundOperatorPanelsView::GroundOperatorPanelsView(EditorCubit& editor, platform::TimerService& timers, QWidget* parent)
    : QWidget(parent), editor_(editor), timers_(timers) {
  auto* column = new QVBoxLayout(this);
  column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  column->setContentsMargins(0, 16, 0, 0);
  subscription_ = editor_.listen([this](const EditorCubitState& state) { follow(state); });
  follow(editor_.state());
}

GroundOperatorPanelsView::~GroundOperatorPanelsView() = default;

void GroundOperatorPanelsView::follow(const EditorCubitState& state) {
  const auto* ground = dynamic_cast<const GroundEditingToolStateView*>(state.activeFigureToolState.get());
  const auto brush = ground ? ground->brushSession() : std::nullopt;
  const auto fill = ground ? ground->fillSession() : std::nullopt;
  const auto adjustment = ground ? ground->adjustment() : std::nullopt;
  auto* column = static_cast<QVBoxLayout*>(layout());
  auto replace = [&](QWidget*& panel, bool wanted, const std::function<QWidget*()>& build) {
    if (!wanted) {
      // Later: the panel may be the one whose button led here.
      if (panel) {
        panel->hide();
        panel->deleteLater();
      }
      panel = nullptr;
    } else if (!panel) {
      panel = build();
      column->addWidget(panel, 0, Qt::AlignHCenter);
    }
  };
  // A new kind of operator gets a new panel.
  const auto kind = adjustment ? std::optional(adjustment->kind) : std::nullopt;
  if (kind != adjustKind_) {
    replace(adjustPanel_, false, {});
    adjustModel_.reset();
  }
  adjustKind_ = kind;
  replace(adjustPanel_, adjustment.has_value(), [&] {
    adjustModel_ = std::make_shared<GroundOperatorAdjustPanelModel>(editor_, adjustment->kind, adjustment->value, timers_);
    return buildAdjustPanel(this, adjustModel_);
  });
  replace(fillPanel_, fill.has_value(), [&] { return buildFillPanel(this, editor_, *fill); });
  replace(brushPanel_, brush.has_value(), [&] { return buildBrushPanel(this, editor_, *brush); });
  // Keep the order operator adjust, fill, brush from the top.
  for (auto* panel : {adjustPanel_, fillPanel_, brushPanel_}) {
    if (!panel) continue;
    column->removeWidget(panel);
    column->addWidget(panel, 0, Qt::AlignHCenter);
  }
}

}  // namespace annotation_editor
