// The application's mark: a map pin in the wordmark's navy and blue, holding a green hill under a
// low sun. Drawn on a transparent background, cropped close to the pin.
#pragma once

#include <QImage>

namespace art {

QImage drawLogo(int height);

} // namespace art
