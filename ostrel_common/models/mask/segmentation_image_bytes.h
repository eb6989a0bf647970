#pragma once
// Obtains encoded bytes of an image for AI segmentation: the stored file when its header shows
// exactly the displayed size and no orientation tag, otherwise a PNG capture of the displayed
// image, tried up to three times.
#include <qcoro/qcorotask.h>

#include "ostrel_common/models/mask/segmentation_image_info.h"
#include "platform/async/timer_service.h"

namespace ostrel_common {

// Throws SegmentationImageCaptureException when a capture yields nothing, or when three
// captures are all smaller than the image.
QCoro::Task<SegmentationImageBytes> resolveSegmentationImageBytes(
    PngCapture capturePng, int height, OriginalBytesLoader loadOriginal, int width,
    platform::TimerService& timers = platform::QtTimerService::instance());

}  // namespace ostrel_common
