#include "varnook/common/toolbar/toolbar_project_builder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/i18n/generated/l10n.h"
#include "varnook/common/views/access_views.h"
#include "varnook/common/views/rebuilt_content.h"

namespace varnook {

bool projectTitleValid(const QString& title) {
  static const QRegularExpression oneRun(QStringLiteral("^\\S+$"));
  return !title.isEmpty() && oneRun.match(title).hasMatch();
}

void ToolbarCenterProjectCubit::init(bool isDraft, const QString& name, std::optional<QString> status, bool viewOnly) {
  emit(ToolbarCenterProjectInited{name, true, isDraft, viewOnly, std::move(status)});
}

void ToolbarCenterProjectCubit::setTitle(const QString& name, bool titleValid) {
  const auto* inited = std::get_if<ToolbarCenterProjectInited>(&state());
  if (!inited) return;
  emit(ToolbarCenterProjectInited{name, titleValid, inited->isDraft, false, std::nullopt});
}

std::optional<QString> ToolbarCenterProjectCubit::getTitle() const {
  const auto* inited = std::get_if<ToolbarCenterProjectInited>(&state());
  return inited ? std::optional<QString>(inited->name) : std::nullopt;
}

void ToolbarCenterProjectCubit::beginTitleEdit(const void* editor) {
  if (isClosed()) return;
  titleEditor_ = editor;
  titleEditing_.set(true);
}

void ToolbarCenterProjectCubit::endTitleEdit(const void* editor) {
  if (isClosed() || editor != titleEditor_) return;
  titleEditor_ = nullptr;
  titleEditing_.set(false);
}

ToolbarRightProjectBuilderCubit::ToolbarRightProjectBuilderCubit(platform::Stream<std::vector<bool>> updates)
    : Cubit(ToolbarRightProjectBuilderState{}) {
  productionLineUpdatesSubscription_ = updates.listen([this](const std::vector<bool>& componentsValid) {
    auto next = state();
    next.enabledPublish = std::all_of(componentsValid.begin(), componentsValid.end(), [](bool v) { return v; });
    emit(next);
  });
}

void ToolbarRightProjectBuilderCubit::setState(Changes c) {
  auto next = state();
  if (c.saving) next.saving = *c.saving;
  if (c.publishing) next.publishing = *c.publishing;
  if (c.operationFailed) next.operationFailed = *c.operationFailed;
  if (c.hasUnacknowledgedSave) next.hasUnacknowledgedSave = *c.hasUnacknowledgedSave;
  if (c.lastSaveTime) next.lastSaveTime = c.lastSaveTime;
  emit(next);
}

void ToolbarRightProjectBuilderCubit::close() {
  productionLineUpdatesSubscription_.cancel();
  Cubit::close();
}

ProjectSaveStatus projectSaveStatus(const ToolbarRightProjectBuilderState& s) {
  using K = ProjectSaveStatus::Kind;
  if (s.saving) return {K::saving, 0xF0EE};
  if (s.publishing) return {K::publishing, 0xF110};
  if (s.operationFailed) return {K::error, 0xF06A};
  if (s.lastSaveTime && !s.hasUnacknowledgedSave) return {K::saved, 0xE35C};
  return {};
}

bool projectSaveTooltipShown(const ToolbarRightProjectBuilderState& s) {
  return !s.operationFailed && !s.hasUnacknowledgedSave && s.lastSaveTime.has_value();
}

ToolbarRightProjectBuilder::ToolbarRightProjectBuilder(Options options, ToolbarRightProjectBuilderCubit* cubit,
                                                       QWidget* parent)
    : QWidget(parent), options_(std::move(options)), cubit_(cubit), alive_(cubit ? cubit->aliveToken() : platform::AliveToken()) {
  setObjectName("jx-toolbar-right-project-builder");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (cubit_ && !options_.onPriceEstimate) {
    subscription_ = cubit_->listen([this](const ToolbarRightProjectBuilderState&) { rebuild(); });
  }
  rebuild();
}

QWidget* ToolbarRightProjectBuilder::actionButton() const {
  return row_ ? row_->findChild<QWidget*>("jx-project-builder-action") : nullptr;
}

QWidget* ToolbarRightProjectBuilder::statusRow() const {
  return row_ ? row_->findChild<QWidget*>("jx-project-builder-save-status") : nullptr;
}

void ToolbarRightProjectBuilder::rebuild() {
  QWidget* row = replaceRebuiltContent(this, row_);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 1, 8, 1);
  h->setSpacing(0);
  const auto* s = i18n::S::maybeOf(this);
  auto t = [s](QString (i18n::S::*message)() const, const char* english) {
    return s ? (s->*message)() : QString::fromUtf8(english);
  };
  auto button = [&](const QString& label, double width, std::function<void()> action, const char* key) {
    auto* b = new ostrel_ui_kit::UIKitButton(
        {.label = label, .size = ostrel_ui_kit::UIKitButtonSize::lg, .action = std::move(action), .width = width}, row);
    b->setObjectName(QString::fromLatin1(key));
    h->addWidget(b, 0, Qt::AlignVCenter);
  };
  if (options_.onPriceEstimate) {
    // Only while price estimation is switched on in the developer settings.
    const QString label = t(&i18n::S::projectPriceEstimate, "Price Estimate");
    h->addWidget(PriceEstimationSettingBasedBuilder::separateBuilders(options_.debug, [label, action = options_.onPriceEstimate] {
      auto* b = new ostrel_ui_kit::UIKitButton(
          {.label = label, .size = ostrel_ui_kit::UIKitButtonSize::lg, .action = action, .width = 140});
      b->setObjectName("jx-project-builder-action");
      return b;
    }, {}, row));
    return;
  }
  if (!cubit_ || !alive_) return;
  const auto state = cubit_->state();
  const auto status = projectSaveStatus(state);
  if (status.kind != ProjectSaveStatus::Kind::none) {
    using K = ProjectSaveStatus::Kind;
    const QString text = status.kind == K::saving       ? t(&i18n::S::projectSaving, "Saving...")
                         : status.kind == K::publishing ? t(&i18n::S::projectPublishing, "Publishing...")
                         : status.kind == K::error      ? t(&i18n::S::projectError, "Error")
                                                        : t(&i18n::S::projectSaved, "Saved");
    const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
    auto* statusRow = new QWidget(row);
    statusRow->setObjectName("jx-project-builder-save-status");
    auto* sr = new QHBoxLayout(statusRow);
    sr->setContentsMargins(0, 0, 16, 0);
    sr->setSpacing(8);
    sr->addWidget(ostrel_ui_kit::osMakeLabel(text, ostrel_ui_kit::UIKitTheme::osBodyExtraSmall(), tokens.textSecondary,
                                             statusRow));
    sr->addWidget(new ostrel_ui_kit::OsIconView(
        ostrel_ui_kit::UIKitIcon::fromCodePoint(status.glyph, ostrel_ui_kit::UIKitIconFamily::light), 16,
        tokens.textSecondary, statusRow));
    if (projectSaveTooltipShown(state)) {
      const QLocale locale;
      const QString when = locale.toString(state.lastSaveTime->date(), QLocale::ShortFormat) + QStringLiteral(" ") +
                           state.lastSaveTime->time().toString(QStringLiteral("HH:mm:ss"));
      const QString tip = s ? s->projectSavedTime(when) : QStringLiteral("Last saved at ") + when;
      statusRow->setAccessibleDescription(tip);
      ostrel_ui_kit::UIKitTooltip::attach(statusRow, {.message = tip});
    }
    h->addWidget(statusRow, 0, Qt::AlignVCenter);
  }
  if (!options_.onRetrySave) {
    const bool enabled = state.enabledPublish && !state.publishing && !state.saving && options_.onPublish;
    button(t(&i18n::S::projectPublish, "Publish"), 90, enabled ? options_.onPublish : std::function<void()>(),
           "jx-project-builder-action");
  } else {
    const bool enabled = !state.saving && !state.publishing;
    button(t(&i18n::S::common_retry, "Retry"), 90, enabled ? options_.onRetrySave : std::function<void()>(),
           "jx-project-builder-action");
    actionButton()->setProperty("valueKey", QStringLiteral("jx-project-builder-retry-save"));
  }
}

}  // namespace varnook
