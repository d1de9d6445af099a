#include "picture_crop.h"

#include <algorithm>

QRectF PictureCrop::cover(qreal width, qreal height, qreal pictureWidth, qreal pictureHeight, bool alignTop) {
    if (!(width > 0 && height > 0 && pictureWidth > 0 && pictureHeight > 0))
        return QRectF(0, 0, 1, 1);
    // The picture is scaled by the larger of the two ratios; the other side overflows.
    const qreal scale = std::max(width / pictureWidth, height / pictureHeight);
    const qreal shownWidth = std::min<qreal>(1, width / (pictureWidth * scale));
    const qreal shownHeight = std::min<qreal>(1, height / (pictureHeight * scale));
    return QRectF((1 - shownWidth) / 2, alignTop ? 0 : (1 - shownHeight) / 2, shownWidth, shownHeight);
}
