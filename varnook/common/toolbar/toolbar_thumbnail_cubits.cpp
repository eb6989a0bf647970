#include "varnook/common/toolbar/toolbar_thumbnail_cubits.h"

#include <algorithm>
#include <cmath>

#include "varnook/i18n/generated/l10n.h"

namespace varnook {

void ToolbarSliderCubit::setNewValue(double value) {
  if (!std::isfinite(value)) return;  // a broken slider value never reaches the grid
  emit(state().updateValue(value));
}

QString thumbnailAspectLabel(const i18n::S* s, bool squares) {
  if (s) return squares ? s->toolbarShowThumbnailNativeRatio() : s->toolbarShowThumbnailSquares();
  return squares ? QStringLiteral("Show thumbnails in native aspect ratio")
                 : QStringLiteral("Show thumbnails as squares");
}

ThumbnailSliderRange thumbnailSliderRange(double windowWidth) {
  const double width = std::isnan(windowWidth) ? 125 : windowWidth;
  return {125, std::max(125.0, width)};
}

ThumbnailMenuEditor::ThumbnailMenuEditor(ToolbarSliderCubit* size, ToolbarAspectRatioButtonCubit* aspect,
                                         std::function<bool()> isCurrentContext)
    : size_(size),
      sizeAlive_(size ? size->aliveToken() : platform::AliveToken()),
      aspect_(aspect),
      aspectAlive_(aspect ? aspect->aliveToken() : platform::AliveToken()),
      isCurrentContext_(std::move(isCurrentContext)) {}

void ThumbnailMenuEditor::resize(double value) {
  if (!canEdit() || !size_ || !sizeAlive_ || size_->isClosed() || !size_->state().visible) return;
  size_->setNewValue(value);
}

void ThumbnailMenuEditor::toggleAspect() {
  if (!canEdit() || !aspect_ || !aspectAlive_ || aspect_->isClosed() || !aspect_->state().visible) return;
  aspect_->toggleValue();
}

}  // namespace varnook
