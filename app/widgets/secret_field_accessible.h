#pragma once

// Qt Quick 6.4 hides a password field's accessible name and hands its typed text in clear to any
// assistive client through the value and the text interface. A text field that declares a
// `secretLabel` property is exposed instead by our own interface: named by that label and, while
// its `secret` property is true, marked as a password field that reads only as a mask as long as
// the typed text, whether or not the traveller shows the characters on screen.
void installSecretFieldAccessibility();
