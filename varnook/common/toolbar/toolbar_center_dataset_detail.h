#pragma once
// The toolbar centre of item, sequence and episode pages: owner, collection, dataset or slice
// name and the item's key path or file name, between previous-item and next-item arrows.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include <memory>
#include <type_traits>

#include "platform/state/subscription.h"
#include "varnook/common/models/owner_identity.h"
#include "varnook/common/toolbar/toolbar_center_dataset_item_detail_cubit.h"

namespace platform {
class Registry;
}

namespace varnook {

class UserCubitProvider;

// What the centre shows of its state holder, whatever the owner type.
struct ToolbarCenterDetailValues {
  ToolbarAction left, right;
  bool withName = false;
  std::optional<QString> filename;
  std::optional<QString> keyText;
  bool showKey = false;
  bool showFilename = false;
  std::optional<common::OwnerIdentity> ownerIdentity;
};

template <typename Owner>
ToolbarCenterDetailValues toolbarCenterDetailValues(const ToolbarCenterDatasetItemDetailState<Owner>& state) {
  ToolbarCenterDetailValues v;
  std::visit([&](const auto& s) {
    v.left = s.leftButtonCallback;
    v.right = s.rightButtonCallback;
    if constexpr (std::is_same_v<Owner, common::OwnerIdentity>) v.ownerIdentity = s.ownerIdentity;
  }, state);
  if (const auto* named = std::get_if<ToolbarCenterDetailViewButtonsWithName<Owner>>(&state)) {
    v.withName = true;
    v.filename = named->filename;
    if (named->key) v.keyText = *named->key;
    v.showKey = named->showKey;
    v.showFilename = named->showFilename;
  }
  return v;
}

// The key's segments between slashes, empty ones dropped.
QStringList toolbarCenterKeySegments(const QString& key);
// The last `keep` characters behind "..." when the text is longer.
QString toolbarCenterTruncateStart(const QString& text, int keep = 80);
// Narrow windows (below 1000) show ".." for the collection and the name.
inline bool toolbarCenterNarrow(double windowWidth) { return windowWidth < 1000; }

class ToolbarCenterDatasetDetail : public QWidget {
 public:
  struct Options {
    QString ownerHandle;  // from the route
    QString slug;         // the dataset or slice slug of the route
    std::optional<QString> name;
    QString collectionLabel = QStringLiteral("Datasets");
    std::function<void()> onCollectionPressed;
    std::function<void()> onNamePressed;
    std::function<void()> onOwnerPressed;
    // An owner known to the page; overrides the state holder's.
    std::optional<common::OwnerIdentity> ownerIdentity;
    bool ownerProfileFree = false;  // no user profile is fetched for the avatar
    std::shared_ptr<UserCubitProvider> profiles;
    std::function<void(const QString&)> copySegment;  // a key segment clicked
    std::function<QWidget*()> leadingBuilder;
    bool hideItemArrows = false;
    bool hideOwner = false;        // a coworker who is not staff
    bool enableImageRoll = true;   // the debug switch that shows the arrows
    std::optional<double> windowWidth;  // the window's own when absent
  };

  template <typename Owner>
  ToolbarCenterDatasetDetail(Options options, ToolbarCenterDatasetItemDetailCubit<Owner>* cubit,
                             QWidget* parent = nullptr)
      : ToolbarCenterDatasetDetail(std::move(options), parent) {
    if (!cubit) return;
    setValues(toolbarCenterDetailValues<Owner>(cubit->state()));
    subscription_ = cubit->listen(
        [this](const ToolbarCenterDatasetItemDetailState<Owner>& s) { setValues(toolbarCenterDetailValues<Owner>(s)); });
  }

  void setValues(ToolbarCenterDetailValues values);
  const ToolbarCenterDetailValues& values() const { return values_; }

 private:
  ToolbarCenterDatasetDetail(Options options, QWidget* parent);
  void rebuild();
  double windowWidth() const;

  Options options_;
  ToolbarCenterDetailValues values_;
  platform::Subscription subscription_;
  QPointer<QWidget> row_;
};

// Copies a key segment and says so with a success notification.
std::function<void(const QString&)> toolbarCenterCopySegment(const std::shared_ptr<platform::Registry>& registry);

// Shows nothing where the dataset's identity must not show (a coworker's work unit).
QWidget* toolbarCenterAnonymityGate(bool hidden, const std::function<QWidget*()>& builder);

}  // namespace varnook
