#include "varnook/common/toolbar/toolbar_center_project_builder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "ostrel_ui_kit/components/platform_specific/web/status_indicator/ui_kit_web_status_indicator.h"
#include "varnook/common/owner/owner_avatar.h"
#include "varnook/common/toolbar/project_status.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/views/rebuilt_content.h"
#include "varnook/common/views/small_views.h"
#include "varnook/routing/routes/profile_routes.h"

namespace varnook {

using routing::RoutePathPtr;

RoutePathPtr ToolbarCenterProjectBuilder::projectsRoute(const std::optional<std::string>& slug,
                                                        const std::string& ownerName) {
  if (slug) return std::make_shared<routing::OrganizationProjectsPath>(*slug);
  return std::make_shared<routing::ProjectsPath>(routing::ProfilePath(ownerName));
}

RoutePathPtr ToolbarCenterProjectBuilder::ownerRoute(const std::optional<std::string>& slug,
                                                     const std::string& ownerName) {
  if (slug) return std::make_shared<routing::OrganizationOverviewPath>(*slug);
  return std::make_shared<routing::ProfilePath>(ownerName);
}

ToolbarCenterProjectBuilder::ToolbarCenterProjectBuilder(Options options, ToolbarCenterProjectCubit* cubit,
                                                         QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName("jx-toolbar-center-project-builder");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pendingEdit_ = new QTimer(this);
  pendingEdit_->setSingleShot(true);
  pendingEdit_->setInterval(kTitleDebounceMs);
  connect(pendingEdit_, &QTimer::timeout, this, [this] { commit(); });
  setCubit(cubit);
}

ToolbarCenterProjectBuilder::~ToolbarCenterProjectBuilder() { cancelPendingEdit(); }

QLineEdit* ToolbarCenterProjectBuilder::titleField() const { return field_; }

void ToolbarCenterProjectBuilder::setCubit(ToolbarCenterProjectCubit* cubit) {
  if (cubit == cubit_ && cubit_) return;
  cancelPendingEdit();
  cubit_ = cubit;
  alive_ = cubit ? cubit->aliveToken() : platform::AliveToken();
  builtViewOnly_.reset();
  subscription_ = cubit ? cubit->listen([this](const ToolbarCenterProjectState&) { rebuild(); }) : platform::Subscription();
  rebuild();
}

void ToolbarCenterProjectBuilder::cancelPendingEdit() {
  pendingEdit_->stop();
  if (!cubit_ || !alive_) return;
  // Later, so a cancelled edit never leaves the holder waiting for a commit.
  QTimer::singleShot(0, [cubit = cubit_, alive = alive_, self = static_cast<const void*>(this)] {
    if (alive) cubit->endTitleEdit(self);
  });
}

void ToolbarCenterProjectBuilder::onEdited() {
  if (!cubit_ || !alive_ || cubit_->isClosed()) return;
  cubit_->beginTitleEdit(this);
  pendingEdit_->start();
}

void ToolbarCenterProjectBuilder::commit() {
  if (!cubit_ || !alive_ || cubit_->isClosed() || cubit_->titleEditor() != this || !field_) return;
  const QString text = field_->text();
  cubit_->setTitle(text, projectTitleValid(text));
  cubit_->endTitleEdit(this);
}

void ToolbarCenterProjectBuilder::rebuild() {
  const ToolbarCenterProjectInited* inited =
      cubit_ && alive_ ? std::get_if<ToolbarCenterProjectInited>(&cubit_->state()) : nullptr;
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  if (inited && field_ && builtViewOnly_ == inited->viewOnly) {
    // The typed title came back: only the border follows its validity.
    field_->setProperty("titleValid", inited->titleValid);
    field_->setStyleSheet(inited->titleValid ? QString()
                                             : QStringLiteral("QLineEdit{border:1px solid %1;border-radius:4px;}")
                                                   .arg(QColor::fromRgba(tokens.danger).name()));
    if (field_->text() != inited->name && !pendingEdit_->isActive()) field_->setText(inited->name);
    return;
  }
  QWidget* row = replaceRebuiltContent(this, row_);
  field_ = nullptr;
  if (!inited) return;
  builtViewOnly_ = inited->viewOnly;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  const auto go = options_.go;
  const auto owner = QString::fromStdString(options_.ownerName);
  // The server's status of a published project, else draft or live.
  const auto status = inited->status ? projectStatusFromString(*inited->status)
                                     : (inited->isDraft ? ostrel_ui_kit::UIKitStatus::draft
                                                        : ostrel_ui_kit::UIKitStatus::active);
  auto* indicator = new ostrel_ui_kit::UIKitWebStatusIndicator({.status = status, .size = 12.8}, row);
  indicator->setObjectName("jx-toolbar-center-project-status");
  h->addWidget(indicator, 0, Qt::AlignVCenter);
  h->addSpacing(16);
  auto* avatar = new common::OwnerAvatar(
      {.ownerName = owner,
       .onTap = go ? std::function<void()>([go, slug = options_.organizationSlug, name = options_.ownerName] {
         go(ownerRoute(slug, name));
       })
                   : std::function<void()>(),
       .profiles = options_.profiles},
      row);
  avatar->setObjectName("jx-toolbar-center-project-owner");
  h->addWidget(avatar, 0, Qt::AlignVCenter);
  h->addSpacing(16);
  auto* projects = new ostrel_ui_kit::UIKitButton(
      {.label = QStringLiteral("Projects"),
       .style = ostrel_ui_kit::UIKitButtonStyle::ghost,
       .size = ostrel_ui_kit::UIKitButtonSize::sm,
       .action = go ? std::function<void()>([go, slug = options_.organizationSlug, name = options_.ownerName] {
         go(projectsRoute(slug, name));
       })
                    : std::function<void()>()},
      row);
  projects->setObjectName("jx-toolbar-center-projects-link");
  h->addWidget(projects, 0, Qt::AlignVCenter);
  h->addWidget(ostrel_ui_kit::osMakeLabel(QStringLiteral(" / "), ostrel_ui_kit::UIKitTheme::osBodyRegular().withWeight(300),
                                          tokens.textSecondary, row));
  if (inited->viewOnly) {
    auto* title = ostrel_ui_kit::osMakeLabel(inited->name, ostrel_ui_kit::UIKitTheme::osBodyRegular().withWeight(500),
                                             tokens.textPrimary, row);
    title->setObjectName("jx-toolbar-center-project-title");
    h->addWidget(title);
    return;
  }
  auto* field = new QLineEdit(inited->name, row);
  field->setObjectName("jx-toolbar-center-project-title");
  field->setPlaceholderText(QStringLiteral("Enter a title"));
  field->setFixedSize(300, 35);
  field->setFont(ostrel_ui_kit::UIKitTheme::osBodyRegular().withWeight(300).toFont());
  connect(field, &QLineEdit::textEdited, this, [this] { onEdited(); });
  field_ = field;
  h->addWidget(field);
}

}  // namespace varnook
