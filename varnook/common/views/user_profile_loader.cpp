#include "varnook/common/views/user_profile_loader.h"

#include <QVBoxLayout>

namespace varnook {

UserProfileLoader::UserProfileLoader(std::shared_ptr<UserCubitProvider> provider, QString handle, Builder builder,
                                     QWidget* parent)
    : QWidget(parent), provider_(std::move(provider)), handle_(std::move(handle)), builder_(std::move(builder)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  attach();
}

void UserProfileLoader::setHandle(QString handle) {
  if (handle == handle_) return;
  handle_ = std::move(handle);
  attach();
}

void UserProfileLoader::attach() {
  subscription_.cancel();
  cubit_ = provider_->getUserCubit(handle_.toStdString());
  subscription_ = cubit_->listen([this](const UserState& state) { rebuild(state); });
  rebuild(cubit_->state());
}

void UserProfileLoader::rebuild(const UserState& state) {
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = builder_ ? builder_(state, handle_) : nullptr;
  if (content_) {
    content_->setParent(this);
    layout()->addWidget(content_);
    content_->show();
  }
  updateGeometry();
}

}  // namespace varnook
