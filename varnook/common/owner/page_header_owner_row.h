#pragma once
// The owner line of entity page headers: the owner's avatar, a link to the owner and the
// entity's short facts, in one row or wrapping onto several.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel_api/generated/models_01.h"
#include "varnook/common/models/owner_identity.h"

namespace varnook {
class UserCubitProvider;
}

namespace varnook::common {

class PageHeaderOwnerRow : public QWidget {
 public:
  struct Options {
    QString ownerName;
    std::function<void()> onTap;
    std::optional<ostrel_api::OwnerSummary> ownerSummary;
    std::optional<OwnerIdentity> ownerIdentity;
    std::vector<QString> facts;
    bool profileFree = false;
    bool wrap = false;
    std::shared_ptr<UserCubitProvider> profiles;
  };
  explicit PageHeaderOwnerRow(Options options, QWidget* parent = nullptr);
  QWidget* ownerLink() const { return link_; }
  // The facts as written in the row.
  const QStringList& factTexts() const { return factTexts_; }

 private:
  QWidget* link_ = nullptr;
  QStringList factTexts_;
};

}  // namespace varnook::common
