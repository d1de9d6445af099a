#pragma once

class QQmlEngine;

// Makes every picture that the engine loads from the network go through the picture cache (see
// PictureNetworkAccessManager), in the user's cache folder, readable by the user alone.
void usePictureCache(QQmlEngine& engine);
