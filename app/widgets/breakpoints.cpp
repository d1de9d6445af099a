/*
 * Tests widths from the largest threshold down, so that NaN, which fails each comparison, falls
 * through to the narrowest result.
 */
#include "breakpoints.h"

Breakpoints::Layout Breakpoints::layoutFor(qreal width) {
    if (width >= wideLayoutWidth)
        return Layout::Wide;
    return width >= mediumLayoutWidth ? Layout::Medium : Layout::Narrow;
}

int Breakpoints::gridColumns(qreal width) {
    if (width >= fourColumnsWidth)
        return 4;
    if (width >= threeColumnsWidth)
        return 3;
    return width >= twoColumnsWidth ? 2 : 1;
}
