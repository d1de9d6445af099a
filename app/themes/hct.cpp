/*
 * Reads hue, chroma and tone back from the finished colour, so from() reports what the solver
 * reached, not what was asked for.
 */
#include "themes/hct.h"

#include "themes/cam16.h"
#include "themes/hct_solver.h"

Hct::Hct(Argb argb)
    : m_argb(argb) {
    const Cam16 cam = Cam16::fromArgb(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = ColorUtils::lstarFromArgb(argb);
}

Hct Hct::from(double hue, double chroma, double tone) {
    return Hct(HctSolver::solveToArgb(hue, chroma, tone));
}

Hct Hct::fromArgb(Argb argb) {
    return Hct(argb);
}
